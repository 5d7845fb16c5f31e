#pragma once

#include "port/PortAddresses.h"
#include "port/PortIo.h"

#include <memory>
#include <string>

namespace qlm {

// Which link carries the codes to the board; chosen in the settings file's [LINK] section.
enum class LinkKind { Simulated, DirectIo, DevPort };

struct LinkConfig {
    LinkKind kind = LinkKind::Simulated;
    std::string device = "/dev/port"; // for DevPort
    PortAddresses addresses;          // where 888, 632 and 890 really go on a real link
};

// Parses the [LINK] TYPE value: "simulated", "direct" or "devport", letter case ignored.
// Anything else gives nullopt-like false and leaves kind as it was.
bool parseLinkKind(const std::string& text, LinkKind& kind);

// Opens a real link, its addresses moved where config.addresses says. On failure returns nullptr and puts
// into error a sentence naming the link and the system's reason (no permission, no such device, kernel
// lockdown, not an x86 machine).
std::unique_ptr<PortIo> openRealLink(const LinkConfig& config, std::string& error);

// Drops every capability of the process (effective, permitted, inheritable, ambient, and the bounding set
// when the process may change it), once the link is open. Returns false with a reason when the kernel
// refuses.
bool dropAllCapabilities(std::string& error);

// Drops every capability but CAP_SYS_RAWIO, which stays only in the permitted and effective sets when the
// process holds it, for the board link to open; dropAllCapabilities takes it then. The bounding set is
// emptied when the process may do so (it limits only what a program started from here could gain).
bool keepOnlyPortAccess(std::string& error);

} // namespace qlm
