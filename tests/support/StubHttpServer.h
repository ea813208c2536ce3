#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

// One request as a stand-in server received it.
struct StubRequest {
    QByteArray method;
    QByteArray target;                    // the raw request target: path and query, as sent
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray path() const;  // target without the query, still percent-encoded
    QByteArray query() const; // the raw query text without "?", or empty
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    bool hasHeader(const QByteArray& name) const { return headers.contains(name.toLower()); }
    // The decoded value of one form or query field (the form body for POSTs).
    QString formField(const QString& name) const;
    QString queryItem(const QString& name) const;
};

// What the server does with one request.
struct StubResponse {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;   // answer after this long (short waits only)
    QByteArray raw;    // when set: these bytes go out instead of an HTTP reply, then close
    bool drop = false; // close the connection without answering
    // Misbehaving bodies. contentLength, when set, is the length announced instead of
    // the body's own: with closeAfter the connection then closes (a body cut short),
    // without it the server says nothing more (a stall). An endless reply sends
    // blanks after its headers until the client goes away.
    qint64 contentLength = -1;
    bool closeAfter = false;
    bool endless = false;

    static StubResponse json(const QByteArray& json, int status = 200);
    static StubResponse text(const QByteArray& body, int status);
    static StubResponse garbage(const QByteArray& bytes = "NOT HTTP AT ALL\r\n\r\n");
    static StubResponse dropped();
    static StubResponse redirect(const QByteArray& location, int status = 302);
    static StubResponse cutShort(const QByteArray& body, qint64 announced);
    static StubResponse stalled(const QByteArray& body, qint64 announced);
    static StubResponse endlessBlanks();
};

// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port. Answers come from a
// route table (method + exact path, or a path prefix); the route added last wins,
// so a test can override a default route. Every request is recorded.
class StubHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<StubResponse(const StubRequest&)>;

    explicit StubHttpServer(QObject* parent = nullptr);
    ~StubHttpServer() override;

    quint16 port() const;
    // Listens on this port of 127.0.0.1 instead of the one chosen at creation (0: any).
    bool listen(quint16 port);
    QString baseURL() const; // "http://127.0.0.1:<port>"

    // `path` is matched against the percent-encoded path without the query.
    void route(const QByteArray& method, const QByteArray& path, Handler handler);
    void routePrefix(const QByteArray& method, const QByteArray& prefix, Handler handler);
    // Drops the route added last for exactly this method and path (or prefix), so
    // the one it overrode answers again.
    void unroute(const QByteArray& method, const QByteArray& path);

    const QList<StubRequest>& requests() const { return m_requests; }
    QList<StubRequest> requestsTo(const QByteArray& path) const;
    void clearRequests() { m_requests.clear(); }

signals:
    void received(const StubRequest& request);

private:
    struct Route {
        QByteArray method;
        QByteArray path;
        bool prefix;
        Handler handler;
    };
    void onConnection();
    void serve(class QTcpSocket* socket);
    StubResponse dispatch(const StubRequest& request);

    QTcpServer m_server;
    QList<Route> m_routes;
    QList<StubRequest> m_requests;
};
