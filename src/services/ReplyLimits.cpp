#include "ReplyLimits.h"

#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <memory>

namespace ReplyLimits {

namespace {

// How often a pace is checked within its window.
constexpr int checksPerWindow = 12;

// Names the application's proxy (none, unless one was set) for every request, which Qt
// then applies on the socket: a request with any proxy named goes through a buffered
// socket, read a buffer at a time between turns of the network thread's event loop.
class SocketProxy : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery&) override {
        return {QNetworkProxy(QNetworkProxy::DefaultProxy)};
    }
};

} // namespace

void bufferSockets(QNetworkAccessManager& session) {
    if (!session.proxyFactory())
        session.setProxyFactory(new SocketProxy);
}

void bufferReads(QNetworkReply* reply, qint64 bytes) {
    // Qt's network thread hears the size only once the request has started there, and
    // reads without a bound until then (a buffered socket's worth per turn of its event
    // loop, see bufferSockets). A request without a body has started by now. One with a
    // body starts on the next turn of the event loop (the calls are queued in order); its
    // first bytes wait for the body, which Qt takes from this thread after the size.
    const auto tell = [reply, bytes] { reply->setReadBufferSize(bytes); };
    tell();
    QMetaObject::invokeMethod(reply, tell, Qt::QueuedConnection);
    // A redirect starts the request anew on a later turn: once it is followed (at once,
    // or on the turn after a redirect the caller allows), and on the turn after that.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, tell] {
        QMetaObject::invokeMethod(
            reply,
            [reply, tell] {
                tell();
                QMetaObject::invokeMethod(reply, tell, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    });
}

void keepPace(QNetworkReply* reply, Pace pace, std::function<qint64()> received,
              std::function<void()> tooSlow) {
    // What had come at each of the checks since the first byte, the oldest one window ago.
    // A check that comes late (a busy machine) only widens the window it looks at.
    struct Watch {
        std::deque<qint64> counts;
        bool done = false;
    };
    const auto watch = std::make_shared<Watch>();
    auto* checks = new QTimer(reply);
    checks->setInterval(std::max(1, pace.windowMs / checksPerWindow));
    QObject::connect(checks, &QTimer::timeout, reply,
                     [watch, checks, pace, received = std::move(received), tooSlow = std::move(tooSlow)] {
                         const qint64 count = received();
                         if (watch->done || (watch->counts.empty() && count == 0))
                             return;
                         watch->counts.push_back(count);
                         if (watch->counts.size() <= size_t(checksPerWindow))
                             return;
                         const qint64 inWindow = count - watch->counts.front();
                         watch->counts.pop_front();
                         if (inWindow >= pace.windowBytes)
                             return;
                         watch->done = true;
                         checks->stop();
                         tooSlow();
                     });
    QObject::connect(reply, &QNetworkReply::finished, checks, &QTimer::stop);
    checks->start();
}

void holdTo(QNetworkReply* reply, qint64 maxBytes, Pace pace) {
    // The network thread may stop short of a full buffer by about one read of the socket:
    // the buffer goes past the bound by more than that, so a larger answer always shows.
    bufferReads(reply, maxBytes + 1024 * 1024);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes] {
        if (reply->bytesAvailable() > maxBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes)
            reply->abort();
    });
    keepPace(
        reply, pace, [reply] { return reply->bytesAvailable(); }, [reply] { reply->abort(); });
}

} // namespace ReplyLimits
