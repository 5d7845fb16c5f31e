/*
 * Bridges remote control between the behaviour's thread and a sockets thread. The RemoteSockets
 * object is moved to thread_, and every call into it from here goes through invokeMethod, blocking
 * when a result is needed. The desk is shared by both sides: before each session tick, carryOut
 * applies queued client jobs as a session action and wakes the sockets; after each tick, the
 * controller's state is published for readers.
 */
#include "runtime/RemoteServer.h"

#include "shell/Controller.h"
#include "runtime/RemoteSockets.h"
#include "runtime/Session.h"

namespace qlm::ui {

RemoteServer::RemoteServer(Session& session, remote::RemoteAccess access, QObject* parent)
    : QObject(parent), session_(session), access_(access),
      sockets_(new RemoteSockets(desk_, std::move(access))) {
    thread_.setObjectName(QStringLiteral("remote control"));
    sockets_->moveToThread(&thread_);
    connect(sockets_, &RemoteSockets::clientsChanged, this, &RemoteServer::clientsChanged);
    connect(&session_, &Session::aboutToTick, this, &RemoteServer::carryOut);
    connect(&session_, &Session::ticked, this, [this] { desk_.publish(session_.controller()); });
    desk_.publish(session_.controller());
    thread_.start();
}

RemoteServer::~RemoteServer() {
    QMetaObject::invokeMethod(
        sockets_, [this] { delete sockets_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

bool RemoteServer::listen(const QHostAddress& address, quint16 port, QString* why) {
    QMetaObject::invokeMethod(
        sockets_,
        [&] {
            // The lambda captures by reference; the blocking call keeps address, port and why
            // alive until it returns.
            listening_ = sockets_->listen(address, port, why);
            address_ = sockets_->address();
            port_ = sockets_->port();
        },
        Qt::BlockingQueuedConnection);
    if (listening_)
        exposure_ =
            QString::fromStdString(remote::exposureWarning(address.toString().toStdString(), access_));
    return listening_;
}

// Reads the atomic count directly, without crossing threads.
int RemoteServer::clientCount() const { return sockets_->clientCount(); }

QStringList RemoteServer::clientNames() const {
    QStringList names;
    QMetaObject::invokeMethod(
        sockets_, [&] { names = sockets_->clientNames(); }, Qt::BlockingQueuedConnection);
    return names;
}

void RemoteServer::carryOut() {
    // Not inside an action or a tick whose message box runs a nested event loop: the next tick will do.
    if (session_.busy() || !desk_.hasJobs())
        return;
    session_.act([this] { desk_.carryOut(session_.controller()); });
    // Queued, so the sockets thread sends out the answers these jobs produced.
    QMetaObject::invokeMethod(sockets_, &RemoteSockets::serveAll, Qt::QueuedConnection);
}

} // namespace qlm::ui
