#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace qlm::remote {
class RigConnection;
}

namespace qlm::ui {

class Session;

// The remote-control server: accepts clients of the network rig-control protocol on the window's thread
// and moves bytes between their sockets and their conversations. Each command runs as an operator's
// action through the session, never inside a tick or another action (a modal box's nested event loop),
// and a few lines per client at a time, so that no client holds up the main cycle.
class RemoteServer : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxClients = 8;
    static constexpr qint64 kMaxUnsent = 64 * 1024; // a client that reads no answers is dropped past this
    static constexpr qint64 kReadChunk = 4096;      // what Qt holds for a client before TCP pushes back
    static constexpr int kLinesPerTurn = 16;

    explicit RemoteServer(Session& session, QObject* parent = nullptr);
    ~RemoteServer() override;

    // Returns false, with the reason in why, when the address cannot be listened on.
    bool listen(const QHostAddress& address, quint16 port, QString* why = nullptr);
    bool isListening() const;
    QHostAddress address() const;
    quint16 port() const;
    int clientCount() const { return static_cast<int>(clients_.size()); }
    // "address:port" of each connected client.
    QStringList clientNames() const;

signals:
    void clientsChanged(int count);

private:
    struct Client;

    void accept();
    void schedule(int delayMs = 0);
    void serve();
    bool serveClient(Client& client); // true when it has more to do
    void drop(QTcpSocket* socket);

    Session& session_;
    QTcpServer* server_;
    std::vector<std::shared_ptr<Client>> clients_;
    bool scheduled_ = false;
};

} // namespace qlm::ui
