#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// Pictures that configurations name by web address, fetched for the previews:
// http and https only, one request in flight per address, a time-out and a
// size cap on every download, and a bounded cache of results (failures
// included), so redrawing on every keystroke never requests an address again.
class RemoteImageCache : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, loaded, failed };
    struct Entry {
        Phase phase = Phase::loading;
        QImage image;
    };

    static constexpr qint64 maxBytes = 16LL * 1024 * 1024;
    static constexpr int timeoutMs = 20000; // without data
    static constexpr int capacity = 64;

    // The process-wide cache, made on first use on the GUI thread.
    static RemoteImageCache& shared();

    explicit RemoteImageCache(QObject* parent = nullptr);
    ~RemoteImageCache() override;

    // The current state of an address, starting its download when it is new.
    // An address that is not an http or https URL fails at once.
    Entry request(const QString& address);
    int inFlight() const { return int(m_replies.size()); }

signals:
    // A download ended, loaded or failed.
    void finished(const QString& address);

private:
    void start(const QUrl& url, const QString& address);
    void complete(const QString& address, QNetworkReply* reply);
    void store(const QString& address, Entry entry);

    QNetworkAccessManager* m_network;
    QHash<QString, Entry> m_entries;
    QStringList m_order;                      // least recently stored first
    QHash<QString, QNetworkReply*> m_replies; // null until sent
};
