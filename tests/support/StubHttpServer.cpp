#include "StubHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {
QString decodeField(const QByteArray& encoded, const QString& name) {
    for (const QByteArray& pair : encoded.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        if (QUrl::fromPercentEncoding(QByteArray(key).replace('+', ' ')) != name)
            continue;
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        return QUrl::fromPercentEncoding(QByteArray(value).replace('+', ' '));
    }
    return {};
}

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
} // namespace

QByteArray StubRequest::path() const {
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray StubRequest::query() const {
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

QString StubRequest::formField(const QString& name) const {
    return decodeField(body, name);
}
QString StubRequest::queryItem(const QString& name) const {
    return decodeField(query(), name);
}

namespace {
StubResponse typed(const QByteArray& body, int status, const QByteArray& type) {
    StubResponse r;
    r.status = status;
    r.body = body;
    r.headers.append(qMakePair(QByteArray("Content-Type"), type));
    return r;
}
} // namespace

StubResponse StubResponse::json(const QByteArray& json, int status) {
    return typed(json, status, "application/json");
}

StubResponse StubResponse::text(const QByteArray& body, int status) {
    return typed(body, status, "text/plain; charset=utf-8");
}

StubResponse StubResponse::garbage(const QByteArray& bytes) {
    StubResponse r;
    r.raw = bytes;
    return r;
}

StubResponse StubResponse::dropped() {
    StubResponse r;
    r.drop = true;
    return r;
}

StubResponse StubResponse::redirect(const QByteArray& location, int status) {
    StubResponse r;
    r.status = status;
    r.headers.append(qMakePair(QByteArray("Location"), location));
    return r;
}

StubResponse StubResponse::cutShort(const QByteArray& body, qint64 announced) {
    StubResponse r = json(body);
    r.contentLength = announced;
    r.closeAfter = true;
    return r;
}

StubResponse StubResponse::stalled(const QByteArray& body, qint64 announced) {
    StubResponse r = json(body);
    r.contentLength = announced;
    return r;
}

StubResponse StubResponse::endlessBlanks() {
    StubResponse r = json({});
    r.endless = true;
    return r;
}

StubHttpServer::StubHttpServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &StubHttpServer::onConnection);
    m_server.listen(QHostAddress::LocalHost, 0);
}

StubHttpServer::~StubHttpServer() = default;

quint16 StubHttpServer::port() const {
    return m_server.serverPort();
}

bool StubHttpServer::listen(quint16 port) {
    m_server.close();
    return m_server.listen(QHostAddress::LocalHost, port);
}

QString StubHttpServer::baseURL() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void StubHttpServer::route(const QByteArray& method, const QByteArray& path, Handler handler) {
    m_routes.append({method, path, false, std::move(handler)});
}

void StubHttpServer::routePrefix(const QByteArray& method, const QByteArray& prefix, Handler handler) {
    m_routes.append({method, prefix, true, std::move(handler)});
}

void StubHttpServer::unroute(const QByteArray& method, const QByteArray& path) {
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        if (m_routes.at(i).method == method && m_routes.at(i).path == path) {
            m_routes.removeAt(i);
            return;
        }
    }
}

QList<StubRequest> StubHttpServer::requestsTo(const QByteArray& path) const {
    QList<StubRequest> out;
    for (const StubRequest& r : m_requests)
        if (r.path() == path)
            out.append(r);
    return out;
}

void StubHttpServer::onConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

StubResponse StubHttpServer::dispatch(const StubRequest& request) {
    const QByteArray path = request.path();
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        const Route& r = m_routes.at(i);
        if (r.method != request.method)
            continue;
        if (r.prefix ? path.startsWith(r.path) : path == r.path)
            return r.handler(request);
    }
    return StubResponse::text("no route", 404);
}

void StubHttpServer::serve(QTcpSocket* socket) {
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            break;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        StubRequest request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        const qsizetype length = request.header("content-length").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            break;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);

        m_requests.append(request);
        emit received(request);
        const StubResponse response = dispatch(request);

        QPointer<QTcpSocket> guard(socket);
        auto answer = [guard, response] {
            if (!guard)
                return;
            if (response.drop) {
                guard->abort();
                return;
            }
            if (!response.raw.isEmpty()) {
                guard->write(response.raw);
                guard->disconnectFromHost();
                return;
            }
            QByteArray out =
                "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
            for (const auto& [name, value] : response.headers)
                out += name + ": " + value + "\r\n";
            if (response.endless) {
                // No length: the body runs until the connection ends, which only the client does.
                guard->write(out + "Connection: close\r\n\r\n");
                const QByteArray blanks(64 * 1024, ' ');
                auto more = [guard, blanks] {
                    if (guard && guard->state() == QAbstractSocket::ConnectedState &&
                        guard->bytesToWrite() < 1)
                        guard->write(blanks);
                };
                QObject::connect(guard.data(), &QTcpSocket::bytesWritten, guard.data(), more);
                guard->write(blanks);
                return;
            }
            const qint64 length = response.contentLength >= 0 ? response.contentLength : response.body.size();
            out += "Content-Length: " + QByteArray::number(length) + "\r\n\r\n" + response.body;
            guard->write(out);
            if (response.closeAfter)
                guard->disconnectFromHost();
        };
        if (response.delayMs > 0)
            QTimer::singleShot(response.delayMs, socket, answer);
        else
            answer();
    }
    if (socket)
        socket->setProperty("buffer", buffer);
}
