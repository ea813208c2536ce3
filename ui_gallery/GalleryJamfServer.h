#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

// A loopback stand-in for a Jamf Pro server, so the gallery can show pages in the
// states a real server's answers lead to: every token request is granted, and a
// GET answers the JSON set for its path (without the query), else 404.
class GalleryJamfServer : public QTcpServer {
public:
    QHash<QByteArray, QByteArray> answers;

    GalleryJamfServer() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
        });
    }
    QString baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }

private:
    void serve(QTcpSocket* socket) {
        QByteArray& buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        m_buffers.remove(socket);
        const QList<QByteArray> request = head.split('\n').value(0).split(' ');
        const QByteArray method = request.value(0);
        const QByteArray path = request.value(1).split('?').value(0);
        int status = 200;
        QByteArray body;
        if (method == "POST" && path == "/api/v1/oauth/token")
            body = R"({"access_token":"gallery","token_type":"Bearer","expires_in":3600})";
        else if (answers.contains(path))
            body = answers.value(path);
        else
            status = 404;
        socket->write("HTTP/1.1 " + QByteArray::number(status) +
                      " X\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QHash<QTcpSocket*, QByteArray> m_buffers;
};
