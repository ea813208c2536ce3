#include "RemoteImageCache.h"

#include "platform/ImageDecoder.h"
#include "services/JamfProClient.h"
#include "services/ReplyLimits.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

RemoteImageCache& RemoteImageCache::shared() {
    static auto* cache = new RemoteImageCache;
    return *cache;
}

RemoteImageCache::RemoteImageCache(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)) {}

RemoteImageCache::~RemoteImageCache() {
    for (QNetworkReply* reply : std::as_const(m_replies)) {
        if (!reply)
            continue; // not sent yet
        reply->disconnect(this);
        reply->abort();
    }
}

RemoteImageCache::Entry RemoteImageCache::request(const QString& address) {
    if (auto it = m_entries.constFind(address); it != m_entries.constEnd())
        return *it;
    if (m_replies.contains(address))
        return {};
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        store(address, {Phase::failed, {}});
        return m_entries.value(address);
    }
    // Sent on the next turn of the event loop: the frame being painted shows the address
    // loading either way, and need not wait for the network's first set-up (proxies, TLS).
    m_replies.insert(address, nullptr);
    QMetaObject::invokeMethod(
        this, [this, url, address] { start(url, address); }, Qt::QueuedConnection);
    return {};
}

void RemoteImageCache::start(const QUrl& url, const QString& address) {
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    ReplyLimits::bufferSockets(*m_network);
    QNetworkReply* reply = m_network->get(request);
    m_replies.insert(address, reply);
    ReplyLimits::holdTo(reply, maxBytes, JamfProClient::limits().pace);
    connect(reply, &QNetworkReply::finished, this, [this, address, reply] { complete(address, reply); });
}

void RemoteImageCache::complete(const QString& address, QNetworkReply* reply) {
    m_replies.remove(address);
    reply->deleteLater();
    Entry entry{Phase::failed, {}};
    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray bytes = reply->read(maxBytes + 1);
        if (bytes.size() <= maxBytes) {
            entry.image = ImageDecoder::decode(bytes, ImageDecoder::Orientation::applied);
            if (!entry.image.isNull())
                entry.phase = Phase::loaded;
        }
    }
    store(address, entry);
    emit finished(address);
}

void RemoteImageCache::store(const QString& address, Entry entry) {
    if (!m_entries.contains(address))
        m_order.append(address);
    m_entries.insert(address, std::move(entry));
    while (m_order.size() > capacity)
        m_entries.remove(m_order.takeFirst());
}
