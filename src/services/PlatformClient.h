#pragma once

#include "model/UserFacingError.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <optional>

class QNetworkAccessManager;

// The client of the Jamf Platform API (one host per region): its token, the
// device groups and the creation, deployment and deletion of blueprints. Made by
// PlatformConnection; shared by the requests in flight like JamfProClient, and
// used on the GUI thread.
class PlatformClient : public std::enable_shared_from_this<PlatformClient> {
public:
    struct DeviceGroup {
        QString id;
        QString name;
        std::optional<qint64> members;
        QString deviceType;

        friend bool operator==(const DeviceGroup&, const DeviceGroup&) = default;
    };

    // A refused or unusable reply, or a request that could not be made.
    class Failure : public UserFacingError {
    public:
        enum class Kind {
            http,      // status (0: no HTTP response) and the reply's text
            transport, // the transport's own text (no connection, time-out, TLS)
            json,      // the JSON reader's own text
            invalid,   // an address or identifier no request may be built from; nothing was sent
        };
        static Failure http(int status, const QString& body);
        static Failure transport(const QString& text);
        static Failure json(const QString& text);
        static Failure invalid(const QString& sentence);

        Kind kind() const { return m_kind; }
        int status() const { return m_status; }
        const QString& body() const { return m_body; }

    private:
        Failure(Kind kind, int status, QString body, QString message);
        Kind m_kind;
        int m_status;
        QString m_body;
    };

    // The domain after the region code in every API host name (a build setting).
    static QString hostSuffix();
    // "https://" + region + hostSuffix(), or none when the region is no DNS label.
    static std::optional<QString> baseURLFor(const QString& region);

    // Every request goes through `session`, which outlives the client. `baseURL` replaces
    // the regional address (the tests' stand-in server).
    static std::shared_ptr<PlatformClient> create(const QString& region, const QString& clientID,
                                                  const QString& environmentID, const QString& clientSecret,
                                                  QNetworkAccessManager& session,
                                                  std::optional<QString> baseURL = std::nullopt);

    const QString& region() const { return m_region; }
    const QString& clientID() const { return m_clientID; }
    const QString& environmentID() const { return m_environmentID; }
    // The address every request starts with; none when the region is no region code.
    std::optional<QString> baseURL() const { return m_baseURL ? m_baseURL : baseURLFor(m_region); }

    // The cached token while more than 30 s of its lifetime remain, else a new one.
    QCoro::Task<QString> token();
    // Every page of the list, sorted by name ignoring case.
    QCoro::Task<QList<DeviceGroup>> deviceGroups();
    // Those of deviceGroups() whose device type is "COMPUTER", in the same order.
    QCoro::Task<QList<DeviceGroup>> computerGroups();
    // The new blueprint's identifier.
    QCoro::Task<QString> createBlueprint(QJsonObject blueprint);
    QCoro::Task<> deployBlueprint(QString id);
    QCoro::Task<> deleteBlueprint(QString id);

    // One Jamf Pro Classic API call through the platform's gateway ("/proclassic"
    // followed by `path`), XML both ways. The status (0 when no HTTP reply came)
    // is the caller's to judge; the body is repaired UTF-8.
    struct ClassicReply {
        int status = 0;
        QString body;
    };
    QCoro::Task<ClassicReply> classicXML(QByteArray method, QString path,
                                         std::optional<QString> body = std::nullopt);

private:
    PlatformClient(const QString& region, const QString& clientID, const QString& environmentID,
                   const QString& clientSecret, QNetworkAccessManager& session,
                   std::optional<QString> baseURL);

    struct Reply {
        int status = 0;
        QByteArray body;
    };
    QUrl urlFor(const QString& path) const;
    QCoro::Task<Reply> exchange(QByteArray method, QUrl url, QList<QPair<QByteArray, QByteArray>> headers,
                                std::optional<QByteArray> body);
    QCoro::Task<Reply> authorised(QByteArray method, QString path, std::optional<QJsonObject> json);
    QList<QPair<QByteArray, QByteArray>> bearerHeaders(const QString& bearer, const QByteArray& accept) const;
    static QString bodyText(const QByteArray& body);
    static QString blueprintPath(const QString& id);

    QString m_region;
    QString m_clientID;
    QString m_environmentID;
    QString m_clientSecret;
    std::optional<QString> m_baseURL;
    QNetworkAccessManager* m_session;
    struct CachedToken {
        QString token;
        QDateTime expires;
    };
    std::optional<CachedToken> m_cache;
};
