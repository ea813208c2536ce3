#include "PlatformClient.h"

#include "model/Clock.h"
#include "services/JamfProClient.h"
#include "services/JamfProError.h"
#include "services/PagedList.h"

#include <QCollator>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#ifndef TESSELLON_PLATFORM_HOST_SUFFIX
#error "TESSELLON_PLATFORM_HOST_SUFFIX is set by src/services/CMakeLists.txt"
#endif

namespace {
constexpr int deviceGroupPageSize = 100; // the API's own default
constexpr qint64 tokenMarginSeconds = 30;
constexpr double defaultLifetimeSeconds = 900;

QString describe(PlatformClient::Failure::Kind kind, int status, const QString& body) {
    if (kind != PlatformClient::Failure::Kind::http)
        return body;
    QString text = QStringLiteral("HTTP ") + QString::number(status) + QLatin1Char('.');
    if (status == 403)
        text += QStringLiteral(
            " Check the integration's permissions and that it's scoped to a Platform environment.");
    return text + QLatin1Char(' ') + JamfProError::firstCharacters(body, 300);
}

} // namespace

PlatformClient::Failure::Failure(Kind kind, int status, QString body, QString message)
    : UserFacingError(std::move(message)), m_kind(kind), m_status(status), m_body(std::move(body)) {}

PlatformClient::Failure PlatformClient::Failure::http(int status, const QString& body) {
    return {Kind::http, status, body, describe(Kind::http, status, body)};
}
PlatformClient::Failure PlatformClient::Failure::transport(const QString& text) {
    return {Kind::transport, 0, text, text};
}
PlatformClient::Failure PlatformClient::Failure::json(const QString& text) {
    return {Kind::json, 0, text, text};
}
PlatformClient::Failure PlatformClient::Failure::invalid(const QString& sentence) {
    return {Kind::invalid, 0, sentence, sentence};
}

QString PlatformClient::hostSuffix() {
    return QStringLiteral(TESSELLON_PLATFORM_HOST_SUFFIX);
}

std::optional<QString> PlatformClient::baseURLFor(const QString& region) {
    // One DNS label, so the region can only ever pick a host under Jamf's domain.
    static const QRegularExpression label(QStringLiteral("^[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?$"));
    if (!label.match(region).hasMatch())
        return std::nullopt;
    return QStringLiteral("https://") + region + hostSuffix();
}

PlatformClient::PlatformClient(const QString& region, const QString& clientID, const QString& environmentID,
                               const QString& clientSecret, QNetworkAccessManager& session,
                               std::optional<QString> baseURL)
    : m_region(region), m_clientID(clientID), m_environmentID(environmentID), m_clientSecret(clientSecret),
      m_baseURL(std::move(baseURL)), m_session(&session) {}

std::shared_ptr<PlatformClient> PlatformClient::create(const QString& region, const QString& clientID,
                                                       const QString& environmentID,
                                                       const QString& clientSecret,
                                                       QNetworkAccessManager& session,
                                                       std::optional<QString> baseURL) {
    return std::shared_ptr<PlatformClient>(
        new PlatformClient(region, clientID, environmentID, clientSecret, session, std::move(baseURL)));
}

QUrl PlatformClient::urlFor(const QString& path) const {
    const std::optional<QString> base = baseURL();
    if (!base)
        throw Failure::invalid(QStringLiteral("The Jamf Platform region “") + m_region +
                               QStringLiteral("” is not a region code."));
    const QUrl url(*base + path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !JamfProClient::safeForCredentials(url))
        throw Failure::invalid(QStringLiteral("The Jamf Platform address is not valid."));
    return url;
}

QString PlatformClient::bodyText(const QByteArray& body) {
    return QString::fromUtf8(body);
}

QString PlatformClient::blueprintPath(const QString& id) {
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        throw Failure::invalid(QStringLiteral("The blueprint identifier “") + id +
                               QStringLiteral("” is not valid."));
    return QStringLiteral("/blueprints/v1/blueprints/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

QCoro::Task<PlatformClient::Reply> PlatformClient::exchange(QByteArray method, QUrl url,
                                                            QList<QPair<QByteArray, QByteArray>> headers,
                                                            std::optional<QByteArray> body) {
    const auto self = shared_from_this();
    QNetworkRequest request(url);
    // A redirect to another origin would hand the token or the secret to it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    try {
        JamfProClient::Bounds bounds = JamfProClient::apiBounds();
        bounds.service = QStringLiteral("The Jamf Platform API");
        const JamfProClient::Reply reply =
            co_await JamfProClient::perform(m_session, request, method, body, nullptr, bounds);
        co_return Reply{reply.status, reply.body};
    } catch (const JamfProError& e) {
        if (e.kind() != JamfProError::Kind::http)
            throw Failure::transport(e.message());
    }
    co_return Reply{0, {}};
}

QCoro::Task<QString> PlatformClient::token() {
    const auto self = shared_from_this();
    const std::optional<CachedToken> cached = m_cache;
    if (cached && Clock::now().secsTo(cached->expires) > tokenMarginSeconds)
        co_return cached->token;

    const QUrl url = urlFor(QStringLiteral("/auth/token"));
    const QList<QPair<QString, QString>> fields{
        {QStringLiteral("client_id"), m_clientID},
        {QStringLiteral("client_secret"), m_clientSecret},
        {QStringLiteral("grant_type"), QStringLiteral("client_credentials")}};
    const QList<QPair<QByteArray, QByteArray>> headers{
        {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")}};
    const Reply reply =
        co_await exchange(QByteArrayLiteral("POST"), url, headers, JamfProClient::formBody(fields));
    if (reply.status == 200) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &error);
        const QJsonValue access = doc.object().value(QLatin1String("access_token"));
        if (error.error == QJsonParseError::NoError && doc.isObject() && access.isString()) {
            const QJsonValue expiresIn = doc.object().value(QLatin1String("expires_in"));
            const double lifetime = expiresIn.isDouble() ? expiresIn.toDouble() : defaultLifetimeSeconds;
            const qint64 ms =
                std::isfinite(lifetime) ? qint64(std::clamp(lifetime, -1.0e12, 1.0e12) * 1000.0) : 0;
            m_cache = CachedToken{access.toString(), Clock::now().addMSecs(ms)};
            co_return access.toString();
        }
    }
    throw Failure::http(reply.status, JamfProClient::maskSecret(bodyText(reply.body), m_clientSecret));
}

QList<QPair<QByteArray, QByteArray>> PlatformClient::bearerHeaders(const QString& bearer,
                                                                   const QByteArray& accept) const {
    return {{QByteArrayLiteral("Authorization"), "Bearer " + bearer.toUtf8()},
            {QByteArrayLiteral("X-Environment-Id"), m_environmentID.toUtf8()},
            {QByteArrayLiteral("Accept"), accept}};
}

QCoro::Task<PlatformClient::Reply> PlatformClient::authorised(QByteArray method, QString path,
                                                              std::optional<QJsonObject> json) {
    const auto self = shared_from_this();
    const QUrl url = urlFor(path);
    const QString bearer = co_await token();
    QList<QPair<QByteArray, QByteArray>> headers =
        bearerHeaders(bearer, QByteArrayLiteral("application/json"));
    std::optional<QByteArray> body;
    if (json) {
        headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
        body = QJsonDocument(*json).toJson(QJsonDocument::Compact);
    }
    co_return co_await exchange(method, url, headers, body);
}

QCoro::Task<PlatformClient::ClassicReply> PlatformClient::classicXML(QByteArray method, QString path,
                                                                     std::optional<QString> body) {
    const auto self = shared_from_this();
    const QUrl url = urlFor(QStringLiteral("/proclassic") + path);
    const QString bearer = co_await token();
    QList<QPair<QByteArray, QByteArray>> headers =
        bearerHeaders(bearer, QByteArrayLiteral("application/xml"));
    std::optional<QByteArray> bytes;
    if (body) {
        headers.append(
            {QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/xml; charset=utf-8")});
        bytes = body->toUtf8();
    }
    const Reply reply = co_await exchange(method, url, headers, bytes);
    co_return ClassicReply{reply.status, bodyText(reply.body)};
}

QCoro::Task<QList<PlatformClient::DeviceGroup>> PlatformClient::deviceGroups() {
    const auto self = shared_from_this();
    // The API pages its lists: reading only the first would scope a blueprint to
    // part of the groups with no word that the list was cut.
    PagedList list(deviceGroupPageSize);
    for (bool more = true; more;) {
        const QString path = QStringLiteral("/device-groups/v1/device-groups?page=") +
                             QString::number(list.page()) + QStringLiteral("&page-size=") +
                             QString::number(list.pageSize());
        const Reply reply = co_await authorised(QByteArrayLiteral("GET"), path, std::nullopt);
        if (reply.status != 200)
            throw Failure::http(reply.status, bodyText(reply.body));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &error);
        if (error.error != QJsonParseError::NoError)
            throw Failure::json(error.errorString());
        more = list.take(doc.object());
    }
    QList<DeviceGroup> groups;
    for (const QJsonObject& o : list.entries()) {
        const QJsonValue id = o.value(QLatin1String("id"));
        if (!id.isString())
            continue;
        const QJsonValue name = o.value(QLatin1String("name"));
        groups.append({id.toString(), name.isString() ? name.toString() : id.toString(),
                       JamfProClient::integerValue(o.value(QLatin1String("memberCount"))),
                       o.value(QLatin1String("deviceType")).toString()});
    }
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(groups.begin(), groups.end(), [&](const DeviceGroup& a, const DeviceGroup& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    co_return groups;
}

QCoro::Task<QList<PlatformClient::DeviceGroup>> PlatformClient::computerGroups() {
    const auto self = shared_from_this();
    QList<DeviceGroup> computers;
    for (const DeviceGroup& g : co_await deviceGroups())
        if (g.deviceType == QLatin1String("COMPUTER"))
            computers << g;
    co_return computers;
}

QCoro::Task<QString> PlatformClient::createBlueprint(QJsonObject blueprint) {
    const auto self = shared_from_this();
    const Reply reply = co_await authorised(QByteArrayLiteral("POST"),
                                            QStringLiteral("/blueprints/v1/blueprints"), blueprint);
    if (reply.status == 201) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &error);
        const QJsonValue id = doc.object().value(QLatin1String("id"));
        if (error.error == QJsonParseError::NoError && doc.isObject() && id.isString())
            co_return id.toString();
    }
    throw Failure::http(reply.status, bodyText(reply.body));
}

QCoro::Task<> PlatformClient::deployBlueprint(QString id) {
    const auto self = shared_from_this();
    const QString path = blueprintPath(id) + QStringLiteral("/deploy");
    const Reply reply = co_await authorised(QByteArrayLiteral("POST"), path, std::nullopt);
    if (reply.status != 202)
        throw Failure::http(reply.status, bodyText(reply.body));
}

QCoro::Task<> PlatformClient::deleteBlueprint(QString id) {
    const auto self = shared_from_this();
    const QString path = blueprintPath(id);
    const Reply reply = co_await authorised(QByteArrayLiteral("DELETE"), path, std::nullopt);
    if (reply.status != 204)
        throw Failure::http(reply.status, bodyText(reply.body));
}
