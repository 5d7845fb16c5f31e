#pragma once

#include "remote/RemoteAccess.h"
#include "remote/RigDesk.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

namespace qlm::ui {

class RemoteSockets;
class Session;

// Remote control: the network rig-control protocol served to up to eight clients. The socket work runs on
// a thread of its own (RemoteSockets); the behaviour stays on its one thread, where before each tick the
// commands that act are carried out as operator's actions through the session (never inside a tick or
// another action, whose message box runs a nested event loop) and after each tick what clients read is
// published. So a read is answered at once at any scan time, and no client can hold up the main cycle.
class RemoteServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxClients = 8;

    explicit RemoteServer(Session& session, remote::RemoteAccess access = {}, QObject* parent = nullptr);
    ~RemoteServer() override;

    // Returns false, with the reason in why, when the address cannot be listened on.
    bool listen(const QHostAddress& address, quint16 port, QString* why = nullptr);
    bool isListening() const { return listening_; }
    QHostAddress address() const { return address_; }
    quint16 port() const { return port_; }
    int clientCount() const;
    // "address:port" of each connected client.
    QStringList clientNames() const;
    // Who beyond this machine can reach the server, once it listens; empty while only this machine can.
    QString exposure() const { return exposure_; }

signals:
    void clientsChanged(int count);

private:
    void carryOut();

    Session& session_;
    remote::RemoteAccess access_;
    remote::RigDesk desk_;
    QThread thread_;
    RemoteSockets* sockets_;
    bool listening_ = false;
    QHostAddress address_;
    quint16 port_ = 0;
    QString exposure_;
};

} // namespace qlm::ui
