#include "base/instance_channel.h"

#include "base/log.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace base {

namespace {

constexpr int kWaitMs = 3000;
constexpr qint64 kLongestLine = 16;

QByteArray lineOf(InstanceRequest request)
{
    return request == InstanceRequest::Stop ? QByteArrayLiteral("stop\n")
                                            : QByteArrayLiteral("raise\n");
}

bool sameUser(const QLocalSocket& peer)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    const auto fd = static_cast<int>(peer.socketDescriptor());
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
        && credentials.uid == ::geteuid();
}

} // namespace

InstanceServer::InstanceServer(const std::filesystem::path& path, Handler handler)
    : server_(std::make_unique<QLocalServer>()), handler_(std::move(handler))
{
    const QString name = QString::fromStdString(path.string());
    QLocalServer::removeServer(name);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name))
        qCWarning(logProcess) << "cannot listen for later starts at" << name << ":"
                              << server_->errorString();
    connect(server_.get(), &QLocalServer::newConnection, this, &InstanceServer::accept);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listening() const { return server_->isListening(); }

void InstanceServer::accept()
{
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        if (!sameUser(*peer)) {
            qCWarning(logProcess) << "request from another user refused";
            peer->abort();
            peer->deleteLater();
            continue;
        }
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { read(peer); });
        read(peer);
    }
}

void InstanceServer::read(QLocalSocket* peer)
{
    if (!peer->canReadLine()) {
        if (peer->bytesAvailable() > kLongestLine)
            peer->abort();
        return;
    }
    const QByteArray line = peer->readLine(kLongestLine + 1);
    const bool stop = line == lineOf(InstanceRequest::Stop);
    if (!stop && line != lineOf(InstanceRequest::Raise)) {
        qCWarning(logProcess) << "unknown request" << line.left(kLongestLine);
        peer->abort();
        return;
    }
    qCDebug(logProcess) << "request from a later start:" << line.trimmed();
    // The word goes out before the request runs: a stop question or a raised window must not
    // keep the asking start waiting.
    peer->write("ok\n");
    peer->flush();
    peer->disconnectFromServer();
    handler_(stop ? InstanceRequest::Stop : InstanceRequest::Raise);
}

bool askRunningInstance(const std::filesystem::path& path, InstanceRequest request)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path.string()));
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(lineOf(request));
    if (!socket.waitForBytesWritten(kWaitMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kWaitMs))
            return false;
    return socket.readLine() == "ok\n";
}

} // namespace base
