#pragma once

#include "remote/RefusalLog.h"
#include "remote/RemoteAccess.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

namespace qlm::remote {
class RigDesk;
}

namespace qlm::ui {

// The socket work of remote control, on a thread of its own: accepts clients of the network rig-control
// protocol, moves bytes between their sockets and their conversations, a few lines per client at a time,
// and closes what must be closed. Only the addresses the access admits may connect; a connection that is
// silent, keeps a line unfinished or does not log in in time is closed, so a slot held by a slow client
// frees itself. Refusals and failed logins go to standard error with the peer's address. It meets the
// behaviour only at the desk.
class RemoteSockets : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxClients = 8;
    static constexpr qint64 kMaxUnsent = 64 * 1024; // a client that reads no answers is dropped past this
    static constexpr qint64 kReadChunk = 4096;      // what Qt holds for a client before TCP pushes back
    static constexpr int kLinesPerTurn = 16;
    static constexpr int kExpiryCheckMs = 100;

    RemoteSockets(remote::RigDesk& desk, remote::RemoteAccess access);
    ~RemoteSockets() override;

    // On the sockets' thread.
    bool listen(const QHostAddress& address, quint16 port, QString* why);
    QHostAddress address() const;
    quint16 port() const;
    QStringList clientNames() const;
    // Any thread.
    int clientCount() const { return count_.load(); }

    // Serves every client again: the tick has answered commands that were waiting.
    void serveAll();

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
    void countChanged();
    std::int64_t nowMs() const { return clock_.elapsed(); }

    remote::RigDesk& desk_;
    remote::RemoteAccess access_;
    remote::RefusalLog refusals_;
    QElapsedTimer clock_;
    QTcpServer* server_;
    QTimer* expiry_;
    std::vector<std::shared_ptr<Client>> clients_;
    std::atomic<int> count_{0};
    bool scheduled_ = false;
};

} // namespace qlm::ui
