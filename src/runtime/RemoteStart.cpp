/*
 * Starts remote control from the command line or the settings. With no listen address or no
 * readable access, it returns with no server and whatever problem those reads reported. When
 * listening fails, the server is discarded and the reason is kept; otherwise where and exposure
 * describe the open socket.
 */
#include "runtime/RemoteStart.h"

#include "remote/RemoteAccess.h"
#include "runtime/Session.h"

#include <QHostAddress>

namespace qlm::ui {

RemoteStart RemoteStart::start(Session& session, const std::optional<ListenAddress>& commandLine,
                               SettingsFile& settings) {
    RemoteStart result;
    const auto listen = chooseListen(commandLine, settings, result.problem);
    const auto access = listen ? remote::RemoteAccess::read(settings, result.problem) : std::nullopt;
    if (!listen || !access)
        return result;
    result.server = std::make_unique<RemoteServer>(session, *access);
    QString why;
    if (!result.server->listen(QHostAddress(QString::fromStdString(listen->host)), listen->port, &why)) {
        result.problem =
            "Remote control stays off: QLM cannot listen on " + listen->text() + ": " + why.toStdString();
        result.server.reset();
        return result;
    }
    result.where = listen->text();
    result.exposure = result.server->exposure().toStdString();
    return result;
}

} // namespace qlm::ui
