/*
 * Turns the [LINK] type text into a LinkKind, opens a real port link, and narrows what the process
 * may do once it runs. openRealLink picks the opener by kind and wraps whatever it opens in a
 * MappedPort, so callers keep using the standard addresses. keepOnlyPortAccess is the call before
 * the link opens, and dropAllCapabilities the call after it. Both follow the same order: empty the
 * bounding set only when CAP_SETPCAP is effective, install a fresh state built from cap_init, then
 * clear the ambient set.
 */
#include "port/Links.h"

#include "port/DevPort.h"
#include "port/DirectIoPort.h"
#include "port/MappedPort.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <sys/capability.h>
#include <sys/prctl.h>
#include <system_error>

namespace qlm {

// Trims blanks, lower-cases, then compares whole words: "  Direct\r\n" becomes "direct" and gives
// DirectIo. An empty or all-blank text yields an empty word, which matches nothing, so kind stays
// as it was.
bool parseLinkKind(const std::string& text, LinkKind& kind) {
    constexpr const char* kBlanks = " \t\r\n";
    const auto first = text.find_first_not_of(kBlanks);
    // The length is last minus first plus one: in " ab " first is 1 and last is 2, giving "ab".
    std::string word = first == std::string::npos
                           ? std::string()
                           : text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    // Each char goes through unsigned char so tolower never sees a negative value.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (word == "simulated")
        kind = LinkKind::Simulated;
    else if (word == "direct")
        kind = LinkKind::DirectIo;
    else if (word == "devport")
        kind = LinkKind::DevPort;
    else
        return false;
    return true;
}

std::unique_ptr<PortIo> openRealLink(const LinkConfig& config, std::string& error) {
    std::unique_ptr<PortIo> io;
    switch (config.kind) {
    case LinkKind::DirectIo:
        io = DirectIoPort::open(config.addresses, error);
        break;
    case LinkKind::DevPort:
        io = DevPort::open(config.device, error);
        break;
    case LinkKind::Simulated:
        // io stays null here, so the function returns nullptr with this sentence in error.
        error = "The simulated board is not a real link and has no port to open.";
        break;
    }
    // Whatever the opener or the case above put into error is passed on unchanged.
    if (!io)
        return nullptr;
    // Every real link is wrapped, even with default addresses, where physical maps each address to
    // itself.
    return std::make_unique<MappedPort>(std::move(io), config.addresses);
}

namespace {

// An ambient capability would pass to any program QLM started.
bool clearAmbient(std::string& error) {
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0) {
        error =
            "Cannot clear the program's ambient capabilities: " + std::system_category().message(errno) + ".";
        return false;
    }
    return true;
}

} // namespace

bool dropAllCapabilities(std::string& error) {
    // The bounding set goes first, while CAP_SETPCAP (held by root) still allows it; a program given
    // only cap_sys_rawio cannot touch it, and its empty permitted set is what keeps it from the ports.
    cap_t caps = cap_get_proc();
    // Starts clear, so a failed cap_get_proc skips the bounding loop instead of failing the whole
    // drop.
    cap_flag_value_t setpcap = CAP_CLEAR;
    if (caps)
        cap_get_flag(caps, CAP_SETPCAP, CAP_EFFECTIVE, &setpcap);
    cap_free(caps);
    // cap_max_bits gives the number of capabilities the running kernel knows, so each of them is
    // dropped from the bounding set.
    for (cap_value_t cap = 0; setpcap == CAP_SET && cap < cap_max_bits(); ++cap) {
        if (cap_drop_bound(cap) != 0) {
            error = "Cannot drop the program's bounding capabilities: " + std::system_category().message(errno) +
                    ".";
            return false;
        }
    }
    // cap_init gives a state with every flag clear; installing it empties the effective, permitted
    // and inheritable sets in one call.
    cap_t none = cap_init();
    if (!none) {
        error = "Cannot drop the program's capabilities: " + std::system_category().message(errno) + ".";
        return false;
    }
    const bool dropped = cap_set_proc(none) == 0;
    // errno is saved before cap_free, which may overwrite it.
    const int reason = errno;
    cap_free(none);
    if (!dropped) {
        error = "Cannot drop the program's capabilities: " + std::system_category().message(reason) + ".";
        return false;
    }
    // Emptying the permitted set already empties the ambient one; clear it anyway rather than rely on that.
    return clearAmbient(error);
}

bool keepOnlyPortAccess(std::string& error) {
    cap_t caps = cap_get_proc();
    if (!caps) {
        error = "Cannot read the program's capabilities: " + std::system_category().message(errno) + ".";
        return false;
    }
    cap_flag_value_t setpcap = CAP_CLEAR;
    cap_flag_value_t rawIo = CAP_CLEAR;
    cap_get_flag(caps, CAP_SETPCAP, CAP_EFFECTIVE, &setpcap);
    // CAP_SYS_RAWIO can be kept only if it is already permitted, since a process cannot add to its
    // own permitted set.
    cap_get_flag(caps, CAP_SYS_RAWIO, CAP_PERMITTED, &rawIo);
    cap_free(caps);
    for (cap_value_t cap = 0; setpcap == CAP_SET && cap < cap_max_bits(); ++cap) {
        if (cap_drop_bound(cap) != 0) {
            error =
                "Cannot drop the program's bounding capabilities: " + std::system_category().message(errno) +
                ".";
            return false;
        }
    }
    cap_t kept = cap_init();
    const cap_value_t port[] = {CAP_SYS_RAWIO};
    // Without CAP_SYS_RAWIO the empty state is installed, the same as dropping everything. A null
    // kept short-circuits to failure, leaving cap_init's errno as the reason.
    const bool set = kept &&
                     (rawIo != CAP_SET || (cap_set_flag(kept, CAP_PERMITTED, 1, port, CAP_SET) == 0 &&
                                           cap_set_flag(kept, CAP_EFFECTIVE, 1, port, CAP_SET) == 0)) &&
                     cap_set_proc(kept) == 0;
    const int reason = errno;
    cap_free(kept);
    if (!set) {
        error = "Cannot drop the program's capabilities: " + std::system_category().message(reason) + ".";
        return false;
    }
    return clearAmbient(error);
}

} // namespace qlm
