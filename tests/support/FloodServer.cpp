#include "support/FloodServer.h"

#include <QFile>
#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

constexpr qint64 piece = 64 * 1024;

qint64 statusKilobytes(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

} // namespace

FloodServer::FloodServer(Body body, qint64 total, QStringList tokenPaths, int trickleMs, int trickleBytes)
    : m_body(body), m_total(total), m_tokenPaths(std::move(tokenPaths)), m_trickleMs(trickleMs),
      m_trickleBytes(trickleBytes) {
    m_context.moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            m_server = new QTcpServer;
            m_server->listen(QHostAddress::LocalHost, 0);
            m_port = m_server->serverPort();
            QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this] {
                while (QTcpSocket* socket = m_server->nextPendingConnection()) {
                    socket->setParent(m_server);
                    QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                     [this, socket] { serve(socket); });
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                }
            });
        },
        Qt::BlockingQueuedConnection);
}

FloodServer::~FloodServer() {
    QMetaObject::invokeMethod(
        &m_context, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QString FloodServer::baseURL() const {
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_port);
}

void FloodServer::serve(QTcpSocket* socket) {
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    qint64 length = 0;
    for (const QByteArray& line : buffer.left(headerEnd).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    if (buffer.size() < headerEnd + 4 + length) {
        socket->setProperty("buffer", buffer);
        return;
    }
    const QByteArray path = buffer.left(buffer.indexOf('\n')).split(' ').value(1).split('?').value(0);
    socket->setProperty("buffer", buffer.mid(headerEnd + 4 + length));

    if (m_tokenPaths.contains(QString::fromLatin1(path))) {
        const QByteArray token = R"({"access_token":"flood-token","expires_in":3600})";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(token.size()) + "\r\n\r\n" + token);
        return;
    }
    // One answer per connection from here on: the body is what the client must cope with.
    socket->disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    if (m_body == Body::chunked)
        head += "Transfer-Encoding: chunked\r\n\r\n";
    else if (m_body == Body::closeDelimited)
        head += "Connection: close\r\n\r\n";
    else
        head += "Content-Length: " + QByteArray::number(m_total) + "\r\n\r\n";
    socket->write(head);

    auto sent = std::make_shared<qint64>(0);
    QPointer<QTcpSocket> guard(socket);
    if (m_body == Body::trickle) {
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [this, guard, sent, timer] {
            if (!guard || guard->state() != QAbstractSocket::ConnectedState || *sent >= m_total) {
                timer->stop();
                return;
            }
            const qint64 n = std::min<qint64>(m_trickleBytes, m_total - *sent);
            guard->write(QByteArray(n, ' '));
            *sent += n;
            m_sent += n;
        });
        timer->start(m_trickleMs);
        return;
    }
    const QByteArray blanks(piece, ' ');
    auto more = [this, guard, sent, blanks] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState || guard->bytesToWrite() > 0)
            return;
        if (*sent >= m_total) {
            if (m_body == Body::chunked)
                guard->write("0\r\n\r\n");
            guard->disconnectFromHost();
            return;
        }
        const qint64 n = std::min(piece, m_total - *sent);
        if (m_body == Body::chunked)
            guard->write(QByteArray::number(n, 16) + "\r\n" + blanks.left(n) + "\r\n");
        else
            guard->write(blanks.left(n));
        *sent += n;
        m_sent += n;
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

qint64 FloodServer::socketBuffers() {
    const auto largest = [](const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return qint64(8) * 1024 * 1024;
        return file.readAll().simplified().split(' ').value(2).toLongLong();
    };
    return largest(QStringLiteral("/proc/sys/net/ipv4/tcp_rmem")) +
           largest(QStringLiteral("/proc/sys/net/ipv4/tcp_wmem"));
}

void PeakMemory::reset() {
    // "5" starts the peak over from what the process holds now (Linux's clear_refs).
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    refs.close();
    m_start = statusKilobytes("VmRSS:");
}

qint64 PeakMemory::growth() const {
    return (statusKilobytes("VmHWM:") - m_start) * 1024;
}
