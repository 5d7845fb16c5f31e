#pragma once

#include <string>
#include <string_view>

namespace qlm {

// The mode in brackets in the text of /sys/kernel/security/lockdown ("none [integrity] confidentiality"
// gives "integrity"), or empty when no mode is marked.
std::string activeLockdownMode(std::string_view lockdownText);

// True for the lockdown modes that close I/O ports to every process, root included.
bool lockdownForbidsPorts(std::string_view mode);

// One sentence for a link that would not open: the link's name, the system's reason for errorNumber and,
// where the operator can do something about it, what to do.
std::string portAccessFailure(std::string_view link, int errorNumber);

} // namespace qlm
