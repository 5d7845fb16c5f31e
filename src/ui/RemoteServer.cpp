/*
 * Accepts TCP clients, admitted by address and capped at kMaxClients, and pairs each socket with a
 * RigConnection in a shared Client. Incoming data only schedules serve, a zero-delay single shot
 * that waits while the session is busy. serve then gives each client up to kLinesPerTurn feeds as
 * session actions and schedules itself again while any client has more. A timer checks expiry
 * every kExpiryCheckMs, and drop marks a client, removes it from the list and deletes its socket
 * later.
 */
#include "ui/RemoteServer.h"

#include "remote/RigConnection.h"
#include "shell/Controller.h"
#include "ui/Session.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>

namespace qlm::ui {

namespace {

QString peerName(const QTcpSocket& socket) {
    return socket.peerAddress().toString() + QLatin1Char(':') + QString::number(socket.peerPort());
}

} // namespace

// Held by shared_ptr, so the copy of the list taken for a turn keeps a client alive after drop has
// erased it.
struct RemoteServer::Client {
    Client(QTcpSocket* s, Controller& controller, const std::string& storedKey, std::int64_t nowMs)
        : socket(s), name(peerName(*s)), rig(controller, storedKey, nowMs) {}

    QTcpSocket* socket;
    QString name; // the peer's address and port, kept for the log after the socket is gone
    remote::RigConnection rig;
    QByteArray inbox;     // read from the socket, not yet taken by the conversation
    bool dropped = false; // gone from the list; its socket is deleted later
};

RemoteServer::RemoteServer(Session& session, remote::RemoteAccess access, QObject* parent)
    : QObject(parent), session_(session), access_(std::move(access)), server_(new QTcpServer(this)),
      expiry_(new QTimer(this)) {
    clock_.start();
    connect(server_, &QTcpServer::newConnection, this, &RemoteServer::accept);
    connect(expiry_, &QTimer::timeout, this, &RemoteServer::closeExpired);
}

RemoteServer::~RemoteServer() = default;

bool RemoteServer::listen(const QHostAddress& address, quint16 port, QString* why) {
    if (server_->listen(address, port)) {
        // The exposure warning is worked out only on success, and the expiry checks start with it.
        exposure_ = QString::fromStdString(remote::exposureWarning(address.toString().toStdString(), access_));
        expiry_->start(kExpiryCheckMs);
        return true;
    }
    if (why)
        *why = server_->errorString();
    return false;
}

bool RemoteServer::isListening() const { return server_->isListening(); }
QHostAddress RemoteServer::address() const { return server_->serverAddress(); }
quint16 RemoteServer::port() const { return server_->serverPort(); }

QStringList RemoteServer::clientNames() const {
    QStringList names;
    for (const auto& client : clients_)
        names << client->name;
    return names;
}

void RemoteServer::log(const QString& peer, const std::string& what) const {
    std::fprintf(stderr, "qlm: remote control: %s: %s\n", qPrintable(peer), what.c_str());
}

void RemoteServer::accept() {
    // Takes every pending connection, since one newConnection signal can stand for several.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        const QString address = socket->peerAddress().toString();
        if (!access_.allow.admits(address.toStdString())) {
            // refusals_ limits how often one address is logged; the socket is closed either way.
            if (refusals_.shouldLog(address.toStdString(), nowMs()))
                log(address, "refused: not in ALLOW (said once a minute per address)");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Past the cap the connection is closed without a log line.
        if (clientCount() >= kMaxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // With Qt's buffer capped at kReadChunk, the rest waits in the kernel, so a fast sender is
        // slowed by TCP instead of filling memory.
        socket->setReadBufferSize(kReadChunk);
        clients_.push_back(std::make_shared<Client>(socket, session_.controller(), access_.storedKey, nowMs()));
        // readyRead only schedules a turn; the reading happens in serve.
        connect(socket, &QTcpSocket::readyRead, this, [this] { schedule(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        emit clientsChanged(clientCount());
    }
}

void RemoteServer::schedule(int delayMs) {
    if (scheduled_)
        return;
    // The flag folds many readyRead signals before serve runs into one call.
    scheduled_ = true;
    QTimer::singleShot(delayMs, this, &RemoteServer::serve);
}

void RemoteServer::serve() {
    // Cleared first, so that schedule calls made during this turn, the busy retry or the more-work
    // one, take effect.
    scheduled_ = false;
    // Never inside a tick or an action: a modal box there runs a nested event loop that would bring us
    // here in the middle of it. Come back once it is over.
    if (session_.busy()) {
        // Tries again 1 ms later, until the tick or action is over.
        schedule(1);
        return;
    }
    bool more = false;
    // A client may go during the turn (even inside a command, whose message box runs the event loop): the
    // copy keeps each one alive until its turn is over.
    const auto turn = clients_;
    for (const auto& client : turn)
        if (!client->dropped && serveClient(*client))
            more = true;
    if (more)
        schedule();
}

bool RemoteServer::serveClient(Client& client) {
    QTcpSocket* socket = client.socket;
    for (int lines = 0; lines < kLinesPerTurn; ++lines) {
        if (client.rig.closing())
            return false;
        // A fresh chunk is read only once the previous one is used up.
        if (client.inbox.isEmpty())
            client.inbox = socket->read(kReadChunk);
        if (client.inbox.isEmpty())
            return false;
        std::string answer;
        std::size_t taken = 0;
        session_.act([&] {
            // The feed returns how many inbox bytes it used and fills answer; bytes it left stay
            // in the inbox for the next round.
            taken = client.rig.feed(std::string_view(client.inbox.constData(), client.inbox.size()), answer,
                                    nowMs());
        });
        if (const std::string note = client.rig.takeNote(); !note.empty())
            log(client.name, note);
        // The action can run a nested event loop in which this client was dropped and its socket
        // aborted, so nothing more is done with it.
        if (client.dropped)
            return false;
        client.inbox.remove(0, static_cast<qsizetype>(taken));
        if (!answer.empty())
            socket->write(answer.data(), static_cast<qint64>(answer.size()));
        // A client that sends commands but reads no answers is dropped once more than 64 KiB wait
        // unsent.
        if (socket->bytesToWrite() > kMaxUnsent) {
            drop(socket);
            return false;
        }
        if (client.rig.closing()) {
            socket->disconnectFromHost(); // after the goodbye is written
            return false;
        }
        if (taken == 0)
            return false; // the program is ending: nothing runs any more
    }
    // After kLinesPerTurn lines a busy client gives way to the others and reports more to do when
    // bytes remain in its inbox or in the socket.
    return !client.inbox.isEmpty() || socket->bytesAvailable() > 0;
}

void RemoteServer::closeExpired() {
    const auto now = nowMs();
    // Works on a copy, because drop erases from clients_ during the loop.
    const auto all = clients_;
    for (const auto& client : all) {
        if (const std::string why = client->rig.expired(now); !why.empty()) {
            log(client->name, "closed: " + why);
            drop(client->socket);
        }
    }
}

void RemoteServer::drop(QTcpSocket* socket) {
    const auto it = std::find_if(clients_.begin(), clients_.end(),
                                 [socket](const auto& client) { return client->socket == socket; });
    // A socket no longer in the list, such as one already dropped by the expiry check, is left
    // alone.
    if (it == clients_.end())
        return;
    (*it)->dropped = true;
    clients_.erase(it);
    // Cut off from this object first, so the signals that abort raises no longer reach drop or
    // schedule.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit clientsChanged(clientCount());
}

} // namespace qlm::ui
