#include "ReplyLimits.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace ReplyLimits {

void bufferReads(QNetworkReply* reply, qint64 bytes) {
    // A request without a body has started by now and hears the size at once; one with a
    // body starts on the next turn of the event loop and would miss it, so it is told again
    // right after it started (the calls are queued in order).
    reply->setReadBufferSize(bytes);
    QMetaObject::invokeMethod(
        reply, [reply, bytes] { reply->setReadBufferSize(bytes); }, Qt::QueuedConnection);
}

void holdTo(QNetworkReply* reply, qint64 maxBytes, int deadlineMs) {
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
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply] { reply->abort(); });
    deadline->start(deadlineMs);
}

} // namespace ReplyLimits
