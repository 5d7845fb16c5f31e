#pragma once

#include <string>

namespace qlm::test {

// Whether this process holds CAP_SYS_RAWIO (effective or permitted): root, or a binary given it.
bool holdsRawIo();

// Puts CAP_SYS_RAWIO into the inheritable and ambient sets too, so a drop has every set to empty.
// Returns what failed, or empty.
std::string raiseRawIoEverywhere();

// Drops every capability of this process, so that file permissions hold even for root. Returns what
// failed, or empty. For a forked child only.
std::string dropEveryCapability();

// The capabilities this process still holds, set by set ("permitted: cap_sys_rawio; bounding: 41"), or
// empty when every set is empty.
std::string capabilitiesLeft();

} // namespace qlm::test
