#include "exec/HelperConnection.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <sys/socket.h>

using HelperProtocol::Message;

HelperConnection::HelperConnection(QString socketPath, OutputSink sink, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)), sink_(std::move(sink)) {
    connect(&socket_, &QLocalSocket::connected, this, &HelperConnection::onConnected);
    connect(&socket_, &QLocalSocket::readyRead, this, &HelperConnection::onReadyRead);
    connect(&socket_, &QLocalSocket::errorOccurred, this, &HelperConnection::onError);
    connect(&socket_, &QLocalSocket::disconnected, this,
            [this] { fail(QStringLiteral("the helper closed the connection")); });
}

HelperConnection::~HelperConnection() {
    socket_.disconnect(this);
    socket_.abort();
}

void HelperConnection::open() {
    socket_.connectToServer(socketPath_);
}

void HelperConnection::onConnected() {
    // Only root may answer for the helper: anybody else who got hold of the socket path
    // never sees a command.
    struct ucred cred {};
    socklen_t len = sizeof cred;
    const int fd = int(socket_.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) {
        fail(QStringLiteral("the helper's credentials could not be read"));
        return;
    }
    if (cred.uid != 0) {
        fail(QStringLiteral("the socket %1 is not served by root").arg(socketPath_));
        return;
    }
    verified_ = true;
    if (!outbox_.empty()) {
        socket_.write(outbox_.data(), qint64(outbox_.size()));
        outbox_.clear();
    }
}

void HelperConnection::request(const std::string& name, std::vector<std::string> args, Done done) {
    if (closed_) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done, why = failure_] { done(std::nullopt, why); },
            Qt::QueuedConnection);
        return;
    }
    const std::uint64_t number = nextRequest_++;
    const std::string frame = HelperProtocol::encode({name, number, std::move(args)});
    if (frame.size() - 4 > HelperProtocol::maxRequestFrame) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [done] { done(std::nullopt, QStringLiteral("the command is too long to send")); },
            Qt::QueuedConnection);
        return;
    }
    pending_.emplace(number, std::move(done));
    if (verified_)
        socket_.write(frame.data(), qint64(frame.size()));
    else
        outbox_ += frame;
}

void HelperConnection::onReadyRead() {
    const QByteArray data = socket_.readAll();
    inbox_.append(data.constData(), std::size_t(data.size()));
    if (!verified_)
        return;
    while (!closed_) {
        Message m;
        switch (HelperProtocol::take(inbox_, HelperProtocol::maxReplyFrame, m)) {
        case HelperProtocol::Take::incomplete:
            return;
        case HelperProtocol::Take::tooLarge:
            fail(QStringLiteral("the helper sent a message larger than %1 bytes")
                     .arg(HelperProtocol::maxReplyFrame));
            return;
        case HelperProtocol::Take::malformed:
            fail(QStringLiteral("the helper sent a message that could not be read"));
            return;
        case HelperProtocol::Take::message:
            break;
        }
        if (m.name == HelperProtocol::outputMessage) {
            if (m.args.size() == 2 && sink_) {
                const QString runId = QString::fromStdString(m.args[1]);
                const QString chunk = QString::fromUtf8(m.args[0].data(), qsizetype(m.args[0].size()));
                // Each chunk reaches its handler from the event loop, in arrival order, and
                // before the reply's waiter (resumed the same way) runs.
                QMetaObject::invokeMethod(
                    this, [sink = sink_, runId, chunk] { sink(runId, chunk); }, Qt::QueuedConnection);
            }
            continue;
        }
        if (m.name == HelperProtocol::errorMessage && m.request == 0) {
            fail(m.args.empty() ? QStringLiteral("the helper reported an error")
                                : QString::fromUtf8(m.args[0].data(), qsizetype(m.args[0].size())));
            return;
        }
        auto found = pending_.find(m.request);
        if (found == pending_.end())
            continue;
        Done done = std::move(found->second);
        pending_.erase(found);
        done(m, QString());
    }
}

void HelperConnection::onError(QLocalSocket::LocalSocketError error) {
    switch (error) {
    case QLocalSocket::ServerNotFoundError:
        fail(QStringLiteral("its socket %1 does not exist").arg(socketPath_));
        break;
    case QLocalSocket::ConnectionRefusedError:
        fail(QStringLiteral("the connection to %1 was refused").arg(socketPath_));
        break;
    case QLocalSocket::PeerClosedError:
        fail(QStringLiteral("the helper closed the connection"));
        break;
    case QLocalSocket::SocketAccessError:
        fail(QStringLiteral("this user may not use %1").arg(socketPath_));
        break;
    default:
        fail(socket_.errorString());
        break;
    }
}

void HelperConnection::fail(const QString& why) {
    if (closed_)
        return;
    closed_ = true;
    failure_ = why;
    socket_.abort();
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& [number, done] : pending)
        done(std::nullopt, why);
    emit closed();
}
