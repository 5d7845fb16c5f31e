#pragma once

#include "remote/AllowList.h"

#include <optional>
#include <string>
#include <string_view>

namespace qlm {
class SettingsFile;
}

namespace qlm::remote {

// Who may use remote control, from [REMOTE] of the settings file:
//   ALLOW=127.0.0.1/32, 192.168.1.0/24   addresses and networks that may connect; absent: loopback only
//   KEY=pbkdf2-sha256$...                 the login's stored key (qlm --set-remote-password); absent: none
struct RemoteAccess {
    AllowList allow = AllowList::loopback();
    std::string storedKey; // empty: no login

    // nullopt, with the reason in problem, when ALLOW does not read: remote control then stays off.
    static std::optional<RemoteAccess> read(SettingsFile& settings, std::string& problem);
};

// Stores the key of this password as the login, or removes the login for an empty password. Returns false
// with the reason in problem when the settings file cannot be written.
bool storePassword(SettingsFile& settings, std::string_view password, std::string& problem);

// What to tell the operator about who can reach the server listening on this numeric address; empty while
// it listens on loopback only.
std::string exposureWarning(std::string_view listenHost, const RemoteAccess& access);

} // namespace qlm::remote
