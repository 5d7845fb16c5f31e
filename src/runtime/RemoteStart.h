#pragma once

#include "runtime/RemoteServer.h"
#include "shell/ListenAddress.h"

#include <memory>
#include <optional>
#include <string>

namespace qlm {
class SettingsFile;
}

namespace qlm::ui {

class Session;

// Remote control as the window and the program without a window start it, once the load sequence is over
// so that clients meet a tuned radio: where to listen (the command line, else [REMOTE] LISTEN=), who may
// connect and the login, then the socket.
struct RemoteStart {
    std::unique_ptr<RemoteServer> server; // empty when remote control stays off
    std::string where;                    // the address listened on
    std::string exposure;                 // who beyond this machine can reach it, when anyone can
    std::string problem;                  // why it stays off, when it was asked for

    static RemoteStart start(Session& session, const std::optional<ListenAddress>& commandLine,
                             SettingsFile& settings);
};

} // namespace qlm::ui
