/*
 * Reads and writes the [REMOTE] section of the settings file and words the warning about who can
 * reach the remote-control server. read takes KEY and ALLOW through readValue, which drops a
 * trailing "; comment" and the spaces around the value. An empty ALLOW keeps the loopback-only
 * default, while an ALLOW that does not parse gives nullopt with a reason. storePassword writes
 * the stored form of the password's key, or an empty KEY for an empty password, which read later
 * returns as an empty storedKey. exposureWarning checks the listen address first, then how far
 * ALLOW reaches, then whether a key is set.
 */
#include "remote/RemoteAccess.h"

#include "remote/RigKey.h"
#include "settings/SettingsFile.h"

#include <algorithm>

namespace qlm::remote {

namespace {

constexpr const char* kSection = "REMOTE";

// [REMOTE] is QLM's own section: a "; comment" may follow a value.
std::string readValue(SettingsFile& settings, const char* key) {
    std::string value = settings.ReadSetting(kSection, key, "", 4096);
    value.erase(std::min(value.find(';'), value.size()));
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    // By now a value of only spaces is already empty, and min keeps the npos of a missing
    // non-space inside the string.
    value.erase(0, std::min(value.find_first_not_of(' '), value.size()));
    return value;
}

} // namespace

std::optional<RemoteAccess> RemoteAccess::read(SettingsFile& settings, std::string& problem) {
    problem.clear();
    RemoteAccess access;
    access.storedKey = readValue(settings, "KEY");
    const std::string allow = readValue(settings, "ALLOW");
    // An absent ALLOW, or one holding only a comment, leaves the loopback list set by the default
    // member initializer.
    if (allow.empty())
        return access;
    std::string wrong;
    auto list = AllowList::parse(allow, wrong);
    if (!list) {
        problem = "Remote control stays off: ALLOW in [REMOTE] of the settings file holds '" + wrong +
                  "', which is no address or network such as 192.168.1.0/24 or ::1.";
        return std::nullopt;
    }
    access.allow = std::move(*list);
    return access;
}

bool storePassword(SettingsFile& settings, std::string_view password, std::string& problem) {
    std::string value;
    if (!password.empty()) {
        const auto stored = rigkey::store(rigkey::keyOf(password));
        if (!stored) {
            problem = "no random salt could be had for the password";
            return false;
        }
        value = *stored;
    }
    if (!settings.WriteSetting(kSection, "KEY", value)) {
        problem = settings.error();
        return false;
    }
    return true;
}

std::string exposureWarning(std::string_view listenHost, const RemoteAccess& access) {
    // A server bound to loopback gets no warning, whatever ALLOW or KEY say.
    if (isLoopback(listenHost))
        return {};
    if (!access.allow.beyondLoopback())
        return "it listens beyond this machine, but ALLOW admits only " + access.allow.text();
    if (access.storedKey.empty())
        return "anyone at " + access.allow.text() + " can tune the radio: no password is set";
    return "clients at " + access.allow.text() + " can connect and log in with the password";
}

} // namespace qlm::remote
