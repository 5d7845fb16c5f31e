/*
 * Builds the one sentence shown when a port link will not open, adding advice chosen by the error
 * number. For EPERM it reads the kernel's lockdown file to tell a lockdown refusal from a missing
 * capability, since both arrive as EPERM. The capability advice names the program's own path, so
 * the setcap command can be used as it stands.
 */
#include "port/PortAccessError.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qlm {
namespace {

// An unreadable file gives an empty mode, which lockdownForbidsPorts rejects, so the advice falls
// back to the capability hint.
std::string currentLockdownMode() {
    std::ifstream in("/sys/kernel/security/lockdown");
    if (!in)
        return {}; // no securityfs or no lockdown support: nothing is locked
    std::ostringstream text;
    text << in.rdbuf();
    return activeLockdownMode(text.str());
}

std::string programPath() {
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Falls back to "qlm" when /proc/self/exe cannot be read, so the hint still names a command.
    return ec ? std::string("qlm") : path.string();
}

std::string capabilityHint() {
    return "grant the program the capability with setcap cap_sys_rawio+ep " + programPath() +
           " rather than running it as root";
}

} // namespace

std::string activeLockdownMode(std::string_view lockdownText) {
    const auto open = lockdownText.find('[');
    if (open == std::string_view::npos)
        return {};
    // The search starts at the '[', so a ']' before it is ignored. In "none [integrity]
    // confidentiality" open is 5 and close is 15, giving substr(6, 9), which is "integrity".
    const auto close = lockdownText.find(']', open);
    if (close == std::string_view::npos)
        return {};
    return std::string(lockdownText.substr(open + 1, close - open - 1));
}

bool lockdownForbidsPorts(std::string_view mode) { return mode == "integrity" || mode == "confidentiality"; }

std::string portAccessFailure(std::string_view link, int errorNumber) {
    std::string sentence =
        "Cannot open " + std::string(link) + ": " + std::system_category().message(errorNumber);
    if (errorNumber == EPERM) {
        // Lockdown refuses with EPERM too, and no capability helps then.
        const std::string mode = currentLockdownMode();
        if (lockdownForbidsPorts(mode))
            sentence += "; kernel lockdown (" + mode + ") forbids port access, even to root";
        else
            sentence += "; " + capabilityHint();
    } else if (errorNumber == ENOSYS) {
        // Only EPERM, ENOSYS and EACCES get advice; any other error ends after the system's own
        // reason.
        sentence += "; this kernel, or the sandbox it runs in, offers no such access to programs";
    } else if (errorNumber == EACCES) {
        sentence +=
            "; give the user read and write access to " + std::string(link) + " and " + capabilityHint();
    }
    return sentence + ".";
}

} // namespace qlm
