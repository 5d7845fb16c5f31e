/*
 * Runs on the sockets thread and owns the TCP server, each client's socket and its protocol
 * conversation. accept admits a connection only when the access allows the address and a slot is
 * free. readyRead and serveAll both go through schedule, which folds wake-ups into one queued
 * serve pass. serve gives each client up to kLinesPerTurn feeds per pass and reschedules itself
 * while any client still has input, so one busy client cannot starve the rest. Clients leave
 * through drop: on a disconnect, on too much unsent data, or when the expiry timer finds their
 * time is up.
 */
#include "runtime/RemoteSockets.h"

#include "remote/RigConnection.h"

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

void log(const QString& peer, const std::string& what) {
    std::fprintf(stderr, "qlm: remote control: %s: %s\n", qPrintable(peer), what.c_str());
}

} // namespace

// Held by shared_ptr, so a pass over a copy of the list keeps a dropped client alive until the
// pass ends.
struct RemoteSockets::Client {
    Client(QTcpSocket* s, remote::RigDesk& desk, const std::string& storedKey, std::int64_t nowMs)
        : socket(s), name(peerName(*s)), rig(desk, storedKey, nowMs) {}

    QTcpSocket* socket;
    QString name; // the peer's address and port, kept for the log after the socket is gone
    remote::RigConnection rig;
    QByteArray inbox;     // read from the socket, not yet taken by the conversation
    bool dropped = false; // gone from the list; its socket is deleted later
};

RemoteSockets::RemoteSockets(remote::RigDesk& desk, remote::RemoteAccess access)
    : desk_(desk), access_(std::move(access)), server_(new QTcpServer(this)), expiry_(new QTimer(this)) {
    clock_.start();
    connect(server_, &QTcpServer::newConnection, this, &RemoteSockets::accept);
    connect(expiry_, &QTimer::timeout, this, &RemoteSockets::closeExpired);
}

RemoteSockets::~RemoteSockets() {
    // Disconnecting first keeps the disconnected signal that abort may raise from calling drop
    // during destruction.
    for (const auto& client : clients_) {
        client->socket->disconnect(this);
        client->socket->abort();
    }
}

bool RemoteSockets::listen(const QHostAddress& address, quint16 port, QString* why) {
    if (server_->listen(address, port)) {
        expiry_->start(kExpiryCheckMs);
        return true;
    }
    if (why)
        *why = server_->errorString();
    return false;
}

QHostAddress RemoteSockets::address() const { return server_->serverAddress(); }
quint16 RemoteSockets::port() const { return server_->serverPort(); }

QStringList RemoteSockets::clientNames() const {
    QStringList names;
    for (const auto& client : clients_)
        names << client->name;
    return names;
}

void RemoteSockets::countChanged() {
    // Stored for clientCount on other threads, then emitted to RemoteServer on its own thread.
    count_.store(static_cast<int>(clients_.size()));
    emit clientsChanged(count_.load());
}

void RemoteSockets::accept() {
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        const QString address = socket->peerAddress().toString();
        // Refused addresses are aborted at once; the refusal log limits how often each address is
        // reported.
        if (!access_.allow.admits(address.toStdString())) {
            if (refusals_.shouldLog(address.toStdString(), nowMs()))
                log(address, "refused: not in ALLOW (said once a minute per address)");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A full house first lets go of the connections whose time is up, to the millisecond rather than
        // at the next check, so a slot held by a silent or slow client is a newcomer's at once.
        if (static_cast<int>(clients_.size()) >= kMaxClients)
            closeExpired();
        if (static_cast<int>(clients_.size()) >= kMaxClients) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Caps Qt's buffer, so an unread client is held back by TCP rather than by memory here.
        socket->setReadBufferSize(kReadChunk);
        clients_.push_back(std::make_shared<Client>(socket, desk_, access_.storedKey, nowMs()));
        connect(socket, &QTcpSocket::readyRead, this, [this] { schedule(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
        countChanged();
    }
}

void RemoteSockets::serveAll() { schedule(); }

void RemoteSockets::schedule(int delayMs) {
    if (scheduled_)
        return;
    scheduled_ = true;
    // With a zero delay, serve runs on a later pass of the event loop; scheduled_ folds any
    // further requests into that one call.
    QTimer::singleShot(delayMs, this, &RemoteSockets::serve);
}

void RemoteSockets::serve() {
    scheduled_ = false;
    bool more = false;
    const auto turn = clients_; // a client may go during the turn: the copy keeps it alive
    for (const auto& client : turn)
        if (!client->dropped && serveClient(*client))
            more = true;
    if (more)
        schedule();
}

bool RemoteSockets::serveClient(Client& client) {
    QTcpSocket* socket = client.socket;
    for (int lines = 0; lines < kLinesPerTurn; ++lines) {
        if (client.rig.closing())
            return false;
        std::string answer;
        // Whatever collect puts into answer goes out below, together with the reply to this feed.
        client.rig.collect(answer);
        std::size_t taken = 0;
        // While the conversation waits, nothing more is read; the input stays in the socket until
        // serveAll wakes the client again.
        if (!client.rig.waiting()) {
            if (client.inbox.isEmpty())
                client.inbox = socket->read(kReadChunk);
            if (!client.inbox.isEmpty()) {
                taken = client.rig.feed(std::string_view(client.inbox.constData(), client.inbox.size()),
                                        answer, nowMs());
                // feed reports how many bytes it used; the rest stays in the inbox for the next
                // line.
                client.inbox.remove(0, static_cast<qsizetype>(taken));
            }
        }
        if (const std::string note = client.rig.takeNote(); !note.empty())
            log(client.name, note);
        if (!answer.empty())
            socket->write(answer.data(), static_cast<qint64>(answer.size()));
        // A client that does not read its answers is dropped once more than kMaxUnsent bytes are
        // queued for it.
        if (socket->bytesToWrite() > kMaxUnsent) {
            drop(socket);
            return false;
        }
        if (client.rig.closing()) {
            socket->disconnectFromHost(); // after the goodbye is written
            return false;
        }
        if (taken == 0)
            return false; // nothing more to read, or a command waits for the tick, which calls serveAll
    }
    // Reaching the line limit with input still left asks serve for another pass.
    return !client.inbox.isEmpty() || socket->bytesAvailable() > 0;
}

void RemoteSockets::closeExpired() {
    const auto now = nowMs();
    // Copied because drop erases from clients_ during the loop.
    const auto all = clients_;
    for (const auto& client : all) {
        if (const std::string why = client->rig.expired(now); !why.empty()) {
            log(client->name, "closed: " + why);
            drop(client->socket);
        }
    }
}

void RemoteSockets::drop(QTcpSocket* socket) {
    const auto it = std::find_if(clients_.begin(), clients_.end(),
                                 [socket](const auto& client) { return client->socket == socket; });
    if (it == clients_.end())
        return;
    (*it)->dropped = true;
    clients_.erase(it);
    socket->disconnect(this);
    socket->abort();
    // deleteLater, because drop may run inside one of this socket's own signals.
    socket->deleteLater();
    countChanged();
}

} // namespace qlm::ui
