#pragma once

#include "remote/RefusalLog.h"
#include "remote/RemoteAccess.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace qlm::remote {
class RigConnection;
}

namespace qlm::ui {

class Session;

// The remote-control server: accepts clients of the network rig-control protocol on the window's thread
// and moves bytes between their sockets and their conversations. Each command runs as an operator's
// action through the session, never inside a tick or another action (a modal box's nested event loop),
// and a few lines per client at a time, so that no client holds up the main cycle. Only the addresses the
// access admits may connect; a connection that is silent, keeps a line unfinished or does not log in in
// time is closed, so a slot held by a slow client frees itself. Refusals and failed logins go to the log
// (standard error) with the peer's address.
class RemoteServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxClients = 8;
    static constexpr qint64 kMaxUnsent = 64 * 1024; // a client that reads no answers is dropped past this
    static constexpr qint64 kReadChunk = 4096;      // what Qt holds for a client before TCP pushes back
    static constexpr int kLinesPerTurn = 16;

    static constexpr int kExpiryCheckMs = 200;

    explicit RemoteServer(Session& session, remote::RemoteAccess access = {}, QObject* parent = nullptr);
    ~RemoteServer() override;

    // Returns false, with the reason in why, when the address cannot be listened on.
    bool listen(const QHostAddress& address, quint16 port, QString* why = nullptr);
    bool isListening() const;
    QHostAddress address() const;
    quint16 port() const;
    int clientCount() const { return static_cast<int>(clients_.size()); }
    // "address:port" of each connected client.
    QStringList clientNames() const;
    // Who beyond this machine can reach the server, once it listens; empty while only this machine can.
    QString exposure() const { return exposure_; }

signals:
    void clientsChanged(int count);

private:
    struct Client;

    void accept();
    void schedule(int delayMs = 0);
    void serve();
    bool serveClient(Client& client); // true when it has more to do
    void drop(QTcpSocket* socket);
    void closeExpired();
    void log(const QString& peer, const std::string& what) const;
    std::int64_t nowMs() const { return clock_.elapsed(); }

    Session& session_;
    remote::RemoteAccess access_;
    remote::RefusalLog refusals_;
    QElapsedTimer clock_;
    QString exposure_;
    QTcpServer* server_;
    QTimer* expiry_;
    std::vector<std::shared_ptr<Client>> clients_;
    bool scheduled_ = false;
};

} // namespace qlm::ui
