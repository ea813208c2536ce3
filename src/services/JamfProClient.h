#pragma once

#include "model/AppInstallerTitle.h"
#include "model/UploadedIcon.h"
#include "services/IconReference.h"
#include "services/JamfProError.h"
#include "services/PolicyTrigger.h"
#include "services/ReplyLimits.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The one object through which the application talks to a Jamf Pro server's
// API: one server address, one API client's credentials, a cached OAuth token
// and the authorised request primitives every Jamf Pro feature is built on.
//
// Clients are short-lived and shared by the requests in flight (create() gives
// a shared pointer; every operation keeps its client alive until it ends). All
// clients use one QNetworkAccessManager, so they must be used on the thread that
// owns it (the GUI thread); operations may overlap on one client.
class JamfProClient : public std::enable_shared_from_this<JamfProClient> {
public:
    using QueryItems = QList<QPair<QString, QString>>;
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Reply {
        int status = 0;
        QByteArray body;
    };

    struct Token {
        QString value;
        QDateTime expiresAt;
    };
    // Where clients keep their token. A client made alone has a slot of its own;
    // the clients of one saved connection share theirs (JamfProConnections), so
    // short-lived clients do not each ask for a token.
    struct TokenSlot {
        std::optional<Token> token;
    };

    // How much of one answer is read, how long a silent answer is waited for and how
    // slowly its bytes may come.
    struct Bounds {
        QString service; // who the messages name: "Jamf Pro"
        qint64 maxBytes = 0;
        int idleMs = 0;
        ReplyLimits::Pace pace;
    };
    // The process-wide limits the bounds are made from (tests lower them).
    struct Limits {
        qint64 apiBytes = 32LL * 1024 * 1024;   // any API answer
        qint64 imageBytes = 64LL * 1024 * 1024; // an icon download
        int idleMs = 60'000;
        // Once an answer began, every minute brings at least 60 KB (1 KB/s): a slow but
        // steady answer finishes however long it is, a trickle or a stall is cut.
        ReplyLimits::Pace pace{60'000, 60 * 1024};
    };
    static Limits& limits();
    static Bounds apiBounds();
    static Bounds imageBounds();

    // Requests started in one group can be aborted together (a failing look-up
    // cancels its siblings). Always held by a shared pointer.
    class RequestGroup : public std::enable_shared_from_this<RequestGroup> {
    public:
        void track(QNetworkReply* reply);
        // The group refuses new requests at once; the ones in flight are aborted on the
        // next turn of the event loop. An abort finishes its reply, and so resumes the
        // request's coroutine and whatever awaits it, synchronously: done here, that
        // would run inside the caller (a failing sibling, a stop request made from a
        // signal handler) and could end the very operation that is still on the stack.
        void abortAll();
        bool aborted() const { return m_aborted; }

    private:
        QList<QPointer<QNetworkReply>> m_replies;
        bool m_aborted = false;
    };

    // Every request goes through `session`, which outlives the client. Leaving out the
    // slot gives the client one of its own.
    static std::shared_ptr<JamfProClient> create(const QString& serverURL, const QString& clientID,
                                                 const QString& clientSecret, QNetworkAccessManager& session,
                                                 std::shared_ptr<TokenSlot> slot = nullptr);

    // The application's one transport (30 s default transfer time-out), owned by the
    // application object, so connections are reused across clients. Only the composition
    // root and the process's stores hand it to clients; none falls back to it.
    static QNetworkAccessManager& sharedSession();

    // The canonical form of a server address: trimmed, trailing slashes removed,
    // "https://" added unless it already begins with "http://" or "https://".
    static QString normalize(const QString& address);
    // The host of a server text: normalised, read as a URL the way every request reads
    // it, host lower-cased; none when that reading finds no URL or no host. Every view,
    // key and match of a server uses this one reading, so what they show is the server
    // the requests reach, and a text the requests refuse names no host anywhere.
    static std::optional<QString> serverHost(const QString& server);
    // The host, or the normalised text itself when it has none (what a row or menu shows).
    static QString hostOrAddress(const QString& server);

    // An identifier as one percent-encoded path segment; "", "." and ".." are
    // refused with invalidURL, as they would change which resource is meant.
    static QString pathSegment(const QString& identifier);

    const QString& serverURL() const { return m_serverURL; }
    const QString& clientID() const { return m_clientID; }
    QNetworkAccessManager* session() const { return m_session; }

    // The cached token while more than 60 s of its lifetime remain, else a new one.
    QCoro::Task<QString> token();
    // A new token whatever the slot holds (a connection test must reach the server).
    QCoro::Task<QString> freshToken();

    // Authorised GET; status 200 gives the top-level object (an empty object for any
    // other top-level value), any other status fails with the masked reply.
    QCoro::Task<QJsonObject> getJSON(QString path);
    QCoro::Task<QJsonObject> getJSON(QString path, QueryItems query);

    // Authorised request of any method with an optional JSON body; the status is
    // the caller's to judge.
    QCoro::Task<Reply> send(QString method, QString path, std::optional<QJsonObject> json = std::nullopt);

    // Look-ups of the editor's pickers.
    QCoro::Task<QStringList> departments();
    QCoro::Task<QStringList> buildings();
    QCoro::Task<QList<AppInstallerTitle>> appInstallerTitles();
    QCoro::Task<QList<PolicyTrigger>> policyTriggers();

    // Icons of the server's library (JamfProClientIcons.cpp).
    //
    // The icon with that number, or none when the server has none (404, or no address).
    QCoro::Task<std::optional<IconReference>> iconIfExists(int id,
                                                           std::shared_ptr<RequestGroup> group = nullptr);
    // The icon with that identifier; fails when the server does not describe it.
    QCoro::Task<IconReference> icon(QString id);
    // Uploads image bytes as a multipart form and describes the new icon.
    QCoro::Task<UploadedIcon> uploadIcon(QByteArray data, QString fileName, QString mime,
                                         QString originalFileName);
    // Uploads an image file, as a 512 by 512 PNG (white background removed when asked
    // for) when `resize` is on, else its bytes unchanged.
    QCoro::Task<UploadedIcon> uploadIcon(QString filePath, bool resize, bool removeWhiteBackground);
    // A plain GET of an http or https address, without credentials.
    QCoro::Task<QByteArray> downloadImage(QString address);
    // The image scaled to fit and centred on a transparent 512 by 512 canvas, as PNG.
    static QByteArray pngDataForUpload(const QString& filePath);
    // The multipart form of one file; the name is escaped so that it cannot end its
    // quoted header value or start a header line.
    static QByteArray multipartBody(const QByteArray& boundary, const QString& fileName,
                                    const QByteArray& mime, const QByteArray& data);

    // Building blocks for further endpoints (the icon requests use them).
    //
    // The server address followed by `path`, checked: invalidURL when it is no
    // URL with a host, insecureURL when it is plain HTTP to a host that is not
    // loopback (a token or a secret would travel in clear).
    QUrl authorisedURL(const QString& path) const;
    // An authorised request (token, "Authorization", "Accept: application/json",
    // same-origin redirects only, 60 s idle time-out) to a URL from authorisedURL.
    QCoro::Task<Reply> authorised(QByteArray method, QUrl url, Headers headers = {},
                                  std::optional<QByteArray> body = std::nullopt,
                                  std::shared_ptr<RequestGroup> group = nullptr);
    // The http error for a refused reply, with every form of the client secret masked.
    JamfProError httpError(int status, const QByteArray& body) const;
    // The reply text with every form of the client secret replaced by "••••"
    // (the empty text when the reply is not UTF-8).
    QString masked(const QByteArray& body) const;
    // `text` with every occurrence of `secret` replaced by "••••": raw, percent-encoded
    // as a form body sends it (either letter case of the escapes) and with "+" for spaces.
    static QString maskSecret(QString text, const QString& secret);
    // name=value pairs joined by "&", each percent-encoded whole, so the server decodes
    // exactly the text ("+" is sent as "%2B").
    static QByteArray formBody(const QList<QPair<QString, QString>>& fields);
    // An integral JSON number (1 and 1.0 alike), or none.
    static std::optional<qint64> integerValue(const QJsonValue& value);
    // https, or plain HTTP to this machine only.
    static bool safeForCredentials(const QUrl& url);

    // Sends one request and waits for the whole reply, within `bounds` (API answers
    // unless given): an answer past its size, one silent for the idle time, one that
    // comes slower than its pace and one that breaks off before its length each fail with
    // a sentence naming the service. Past its size an answer is read no further.
    // A reply that is no HTTP response fails with "HTTP 0. No HTTP response from
    // Jamf Pro."; other transport failures carry the transport's own text.
    static QCoro::Task<Reply> perform(QNetworkAccessManager* session, QNetworkRequest request,
                                      QByteArray method, std::optional<QByteArray> body,
                                      std::shared_ptr<RequestGroup> group = nullptr,
                                      std::optional<Bounds> bounds = std::nullopt);

    static constexpr int pageSize = 200;

private:
    JamfProClient(const QString& serverURL, const QString& clientID, const QString& clientSecret,
                  QNetworkAccessManager& session, std::shared_ptr<TokenSlot> slot);

    QCoro::Task<Token> fetchToken();
    QCoro::Task<QJsonObject> getJSONAt(QUrl url, std::shared_ptr<RequestGroup> group);
    QCoro::Task<QList<QJsonObject>> pagedResults(QString path, int size);
    QCoro::Task<QStringList> names(QString path);
    struct TriggerMerge;
    QCoro::Task<void> policyDetail(QString id, std::shared_ptr<TriggerMerge> merge);

    QString m_serverURL;
    QString m_clientID;
    QString m_clientSecret;
    QNetworkAccessManager* m_session;
    std::shared_ptr<TokenSlot> m_slot;
};
