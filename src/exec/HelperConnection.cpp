#include "exec/HelperConnection.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <sys/socket.h>

using HelperProtocol::Message;

HelperConnection::HelperConnection(QString socketPath, OutputSink sink, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_sink(std::move(sink)) {
    connect(&m_socket, &QLocalSocket::connected, this, &HelperConnection::onConnected);
    connect(&m_socket, &QLocalSocket::readyRead, this, &HelperConnection::onReadyRead);
    connect(&m_socket, &QLocalSocket::errorOccurred, this, &HelperConnection::onError);
    connect(&m_socket, &QLocalSocket::disconnected, this,
            [this] { fail(QStringLiteral("the helper closed the connection")); });
}

HelperConnection::~HelperConnection() {
    m_socket.disconnect(this);
    m_socket.abort();
}

void HelperConnection::open() {
    m_socket.connectToServer(m_socketPath);
}

void HelperConnection::onConnected() {
    // Only root may answer for the helper: anybody else who got hold of the socket path
    // never sees a command.
    struct ucred cred {};
    socklen_t len = sizeof cred;
    const int fd = int(m_socket.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) {
        fail(QStringLiteral("the helper's credentials could not be read"));
        return;
    }
    if (cred.uid != 0) {
        fail(QStringLiteral("the socket %1 is not served by root").arg(m_socketPath));
        return;
    }
    m_verified = true;
    if (!m_outbox.empty()) {
        m_socket.write(m_outbox.data(), qint64(m_outbox.size()));
        HelperProtocol::wipe(m_outbox);
    }
}

void HelperConnection::request(const std::string& name, std::vector<std::string> args, Done done) {
    if (m_closed) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done, why = m_failure] { done(std::nullopt, why); },
            Qt::QueuedConnection);
        return;
    }
    const std::uint64_t number = m_nextRequest++;
    Message message{name, number, std::move(args)};
    std::string frame = HelperProtocol::encode(message);
    // A run's standard input is a secret: no copy of it stays behind here once it is sent.
    for (std::string& arg : message.args)
        HelperProtocol::wipe(arg);
    if (frame.size() - 4 > HelperProtocol::maxRequestFrame) {
        HelperProtocol::wipe(frame);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [done] { done(std::nullopt, QStringLiteral("the command is too long to send")); },
            Qt::QueuedConnection);
        return;
    }
    m_pending.emplace(number, std::move(done));
    if (m_verified)
        m_socket.write(frame.data(), qint64(frame.size()));
    else
        m_outbox += frame;
    HelperProtocol::wipe(frame);
}

void HelperConnection::onReadyRead() {
    const QByteArray data = m_socket.readAll();
    m_inbox.append(data.constData(), std::size_t(data.size()));
    if (!m_verified)
        return;
    while (!m_closed) {
        Message m;
        switch (HelperProtocol::take(m_inbox, HelperProtocol::maxReplyFrame, m)) {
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
            if (m.args.size() == 2 && m_sink) {
                const QString runId = QString::fromStdString(m.args[1]);
                const QString chunk = QString::fromUtf8(m.args[0].data(), qsizetype(m.args[0].size()));
                // Each chunk reaches its handler from the event loop, in arrival order, and
                // before the reply's waiter (resumed the same way) runs.
                QMetaObject::invokeMethod(
                    this, [sink = m_sink, runId, chunk] { sink(runId, chunk); }, Qt::QueuedConnection);
            }
            continue;
        }
        if (m.name == HelperProtocol::errorMessage && m.request == 0) {
            fail(m.args.empty() ? QStringLiteral("the helper reported an error")
                                : QString::fromUtf8(m.args[0].data(), qsizetype(m.args[0].size())));
            return;
        }
        auto found = m_pending.find(m.request);
        if (found == m_pending.end())
            continue;
        Done done = std::move(found->second);
        m_pending.erase(found);
        done(m, QString());
    }
}

void HelperConnection::onError(QLocalSocket::LocalSocketError error) {
    switch (error) {
    case QLocalSocket::ServerNotFoundError:
        fail(QStringLiteral("its socket %1 does not exist").arg(m_socketPath));
        break;
    case QLocalSocket::ConnectionRefusedError:
        fail(QStringLiteral("the connection to %1 was refused").arg(m_socketPath));
        break;
    case QLocalSocket::PeerClosedError:
        fail(QStringLiteral("the helper closed the connection"));
        break;
    case QLocalSocket::SocketAccessError:
        fail(QStringLiteral("this user may not use %1").arg(m_socketPath));
        break;
    default:
        fail(m_socket.errorString());
        break;
    }
}

void HelperConnection::fail(const QString& why) {
    if (m_closed)
        return;
    m_closed = true;
    m_failure = why;
    HelperProtocol::wipe(m_outbox);
    m_socket.abort();
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& [number, done] : pending)
        done(std::nullopt, why);
    emit closed();
}
