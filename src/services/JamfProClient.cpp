#include "JamfProClient.h"

#include "model/Clock.h"
#include "model/TextTrim.h"
#include "services/PagedList.h"
#include "services/ReplyLimits.h"

#include <QCollator>
#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

#include <QCoroNetworkReply>

#include <algorithm>
#include <cmath>
#include <coroutine>

namespace {

constexpr int sessionTimeoutMs = 30'000;
constexpr qint64 tokenMarginSeconds = 60;
// Qt's own transfer time-out only backs ours up: ours says what happened.
constexpr int backstopMs = 5'000;

QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'g', 4);
}

QString kilobytes(qint64 bytes) {
    return QString::number(double(bytes) / 1024.0, 'g', 4);
}

QString seconds(int ms) {
    return QString::number(ms / 1000.0);
}

// How much of an answer Qt's network thread reads ahead of us.
constexpr qint64 readBufferBytes = 1024 * 1024;

// What ended a read before its reply finished by itself.
enum class Cut { none, tooLarge, stalled, tooSlow };

// Resumes the awaiting coroutine on the turn of the event loop after the reply
// finished, never inside the reply's own signal: an abort finishes a reply at once,
// and the coroutine and whatever awaits it must not run inside the handler (of the
// reply's readyRead, say) that aborted it.
struct FinishedLater {
    QNetworkReply* reply;
    bool await_ready() const { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> waiting) const {
        QObject::connect(
            reply, &QNetworkReply::finished, reply,
            [reply = reply, waiting] { QTimer::singleShot(0, reply, [waiting] { waiting.resume(); }); },
            Qt::SingleShotConnection);
    }
    void await_resume() const {}
};

struct ReadState {
    QByteArray body;
    Cut cut = Cut::none;
};

// The length the reply announced for the bytes we read, or none when it announced
// none or the body was decoded (a compressed length says nothing of the bytes read).
std::optional<qint64> announcedLength(const QNetworkReply& reply) {
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid() || (!encoding.isEmpty() && encoding != "identity"))
        return std::nullopt;
    return length.toLongLong();
}

bool isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

// A URL on which credentials may travel: https, or http to this machine only.
void requireSecureTransport(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        throw JamfProError::invalidURL();
    if (!JamfProClient::safeForCredentials(url))
        throw JamfProError::insecureURL();
}

// The one reading of an address as a URL: strict, so a blank, a stray "%" or a brace is
// no URL at all rather than one quietly mended into another.
std::optional<QUrl> readURL(const QString& text) {
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QUrl checkedURL(const QString& text) {
    std::optional<QUrl> url = readURL(text);
    if (!url)
        throw JamfProError::invalidURL();
    return *url;
}

QJsonDocument parseJSON(const QByteArray& body) {
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw JamfProError::json(error.errorString());
    return doc;
}

// The entries of `value` when it is an array made only of objects.
std::optional<QList<QJsonObject>> objectArray(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    QList<QJsonObject> out;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isObject())
            return std::nullopt;
        out.append(v.toObject());
    }
    return out;
}

// Case-insensitive, in the user's locale; equal elements keep their order.
template <typename T, typename Key> void sortByName(QList<T>& items, Key key) {
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(items.begin(), items.end(),
                     [&](const T& a, const T& b) { return collator.compare(key(a), key(b)) < 0; });
}

} // namespace

void JamfProClient::RequestGroup::track(QNetworkReply* reply) {
    m_replies.removeIf([](const QPointer<QNetworkReply>& r) { return r.isNull(); });
    m_replies.append(reply);
}

void JamfProClient::RequestGroup::abortAll() {
    if (m_aborted)
        return;
    m_aborted = true;
    QTimer::singleShot(0, [self = shared_from_this()] {
        const auto replies = self->m_replies;
        self->m_replies.clear();
        for (const QPointer<QNetworkReply>& reply : replies)
            if (reply)
                reply->abort();
    });
}

JamfProClient::JamfProClient(const QString& serverURL, const QString& clientID, const QString& clientSecret,
                             QNetworkAccessManager& session, std::shared_ptr<TokenSlot> slot)
    : m_serverURL(normalize(serverURL)), m_clientID(clientID), m_clientSecret(clientSecret),
      m_session(&session), m_slot(slot ? std::move(slot) : std::make_shared<TokenSlot>()) {}

std::shared_ptr<JamfProClient> JamfProClient::create(const QString& serverURL, const QString& clientID,
                                                     const QString& clientSecret,
                                                     QNetworkAccessManager& session,
                                                     std::shared_ptr<TokenSlot> slot) {
    return std::shared_ptr<JamfProClient>(
        new JamfProClient(serverURL, clientID, clientSecret, session, std::move(slot)));
}

JamfProClient::Limits& JamfProClient::limits() {
    static Limits current;
    return current;
}

JamfProClient::Bounds JamfProClient::apiBounds() {
    return {QStringLiteral("Jamf Pro"), limits().apiBytes, limits().idleMs, limits().pace};
}

JamfProClient::Bounds JamfProClient::imageBounds() {
    // A download sets no time-out of its own: the session's applies.
    return {QStringLiteral("Jamf Pro"), limits().imageBytes, std::min(limits().idleMs, sessionTimeoutMs),
            limits().pace};
}

QNetworkAccessManager& JamfProClient::sharedSession() {
    // The application object owns it: its network thread is then stopped and joined when
    // the application ends, instead of still handling aborted connections while the
    // process exits.
    static QPointer<QNetworkAccessManager> session;
    if (!session) {
        session = new QNetworkAccessManager(QCoreApplication::instance());
        session->setTransferTimeout(sessionTimeoutMs);
        // The session stops its network thread before its children go, so replies
        // still waiting for their deferred delete are deleted first, while the
        // thread can still take their connections down.
        qAddPostRoutine([] {
            if (!session)
                return;
            qDeleteAll(session->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly));
            delete session.data();
        });
    }
    return *session;
}

QString JamfProClient::normalize(const QString& address) {
    QString text = address.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    if (text.isEmpty())
        return text;
    const QString lower = text.toLower();
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        return text;
    return QStringLiteral("https://") + text;
}

std::optional<QString> JamfProClient::serverHost(const QString& server) {
    const std::optional<QUrl> url = readURL(normalize(server));
    if (!url)
        return std::nullopt;
    return url->host().toLower();
}

QString JamfProClient::hostOrAddress(const QString& server) {
    return serverHost(server).value_or(normalize(server));
}

QString JamfProClient::pathSegment(const QString& identifier) {
    if (identifier.isEmpty() || identifier == QLatin1String(".") || identifier == QLatin1String(".."))
        throw JamfProError::invalidURL();
    return QString::fromLatin1(QUrl::toPercentEncoding(identifier));
}

QUrl JamfProClient::authorisedURL(const QString& path) const {
    QUrl url = checkedURL(m_serverURL + path);
    requireSecureTransport(url);
    return url;
}

std::optional<qint64> JamfProClient::integerValue(const QJsonValue& v) {
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9.0e15)
        return std::nullopt;
    return qint64(d);
}

bool JamfProClient::safeForCredentials(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && isLoopbackHost(url.host()));
}

QByteArray JamfProClient::formBody(const QList<QPair<QString, QString>>& fields) {
    QByteArray out;
    for (const auto& [name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

QString JamfProClient::maskSecret(QString text, const QString& secret) {
    if (secret.isEmpty())
        return text;
    static const QString bullets = QStringLiteral("••••");
    // The secret as sent in the form body, and as other encoders would write it,
    // so that an echo of the request cannot show it either.
    const QString percent = QString::fromLatin1(QUrl::toPercentEncoding(secret));
    QString form = QString::fromLatin1(QUrl::toPercentEncoding(secret, " "));
    form.replace(QLatin1Char(' '), QLatin1Char('+'));
    QString lowerPercent = percent;
    for (qsizetype i = 0; i + 2 < lowerPercent.size(); ++i) {
        if (lowerPercent.at(i) == QLatin1Char('%')) {
            lowerPercent[i + 1] = lowerPercent.at(i + 1).toLower();
            lowerPercent[i + 2] = lowerPercent.at(i + 2).toLower();
        }
    }
    QStringList forms{secret, percent, form, lowerPercent};
    // Longest first, so a longer encoded form is not broken up by a shorter one.
    std::sort(forms.begin(), forms.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& f : forms)
        text.replace(f, bullets);
    return text;
}

QString JamfProClient::masked(const QByteArray& body) const {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return {};
    return maskSecret(text, m_clientSecret);
}

JamfProError JamfProClient::httpError(int status, const QByteArray& body) const {
    return JamfProError::http(status, masked(body));
}

QCoro::Task<JamfProClient::Reply> JamfProClient::perform(QNetworkAccessManager* session,
                                                         QNetworkRequest request, QByteArray method,
                                                         std::optional<QByteArray> body,
                                                         std::shared_ptr<RequestGroup> group,
                                                         std::optional<Bounds> given) {
    if (group && group->aborted())
        throw JamfProError::transport(QStringLiteral("Operation canceled"));
    const Bounds bounds = given.value_or(apiBounds());
    request.setTransferTimeout(bounds.idleMs + backstopMs);
    ReplyLimits::bufferSockets(*session);
    QNetworkReply* raw = body ? session->sendCustomRequest(request, method, *body)
                              : session->sendCustomRequest(request, method);
    // The body is taken as it comes, so an endless, silent or trickling answer is cut
    // off instead of being held whole. Qt's network thread stops reading the socket while
    // a read buffer's worth waits here, so the answer comes in no faster than it is taken
    // and a cut leaves no backlog behind it; the cut aborts at once. A request without a
    // body is already on its way: its network thread is told before anything else.
    ReplyLimits::bufferReads(raw, readBufferBytes);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        raw, [](QNetworkReply* r) { r->deleteLater(); });
    if (group)
        group->track(raw);

    const auto state = std::make_shared<ReadState>();
    auto* idle = new QTimer(raw);
    idle->setSingleShot(true);
    idle->setInterval(bounds.idleMs);
    const auto cut = [raw, state](Cut why) {
        if (state->cut != Cut::none)
            return;
        state->cut = why;
        raw->abort();
    };
    QObject::connect(idle, &QTimer::timeout, raw, [cut] { cut(Cut::stalled); });
    ReplyLimits::keepPace(
        raw, bounds.pace, [raw, state] { return state->body.size() + raw->bytesAvailable(); },
        [cut] { cut(Cut::tooSlow); });
    QObject::connect(raw, &QNetworkReply::uploadProgress, idle, qOverload<>(&QTimer::start));
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, state, idle, cut, bounds] {
        if (state->cut != Cut::none)
            return;
        idle->start();
        const std::optional<qint64> length = announcedLength(*raw);
        if (state->body.size() + raw->bytesAvailable() > bounds.maxBytes ||
            (length && *length > bounds.maxBytes))
            return cut(Cut::tooLarge);
        state->body += raw->readAll();
    });
    idle->start();
    co_await FinishedLater{raw};
    idle->stop();

    if (state->cut == Cut::none)
        state->body += raw->readAll();
    if (state->cut == Cut::tooLarge || state->body.size() > bounds.maxBytes)
        throw JamfProError::transport(bounds.service + QStringLiteral("'s answer is larger than ") +
                                      megabytes(bounds.maxBytes) + QStringLiteral(" MB."));
    if (state->cut == Cut::stalled)
        throw JamfProError::transport(bounds.service + QStringLiteral(" stopped answering (no data for ") +
                                      seconds(bounds.idleMs) + QStringLiteral(" s)."));
    if (state->cut == Cut::tooSlow)
        throw JamfProError::transport(bounds.service +
                                      QStringLiteral(" is answering too slowly (less than ") +
                                      kilobytes(bounds.pace.windowBytes) + QStringLiteral(" KB in ") +
                                      seconds(bounds.pace.windowMs) + QStringLiteral(" s)."));

    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        // A body shorter than announced is no answer, whatever its first bytes say
        // (204 and 304 carry none, whatever length they name).
        const int code = status.toInt();
        const std::optional<qint64> length =
            code == 204 || code == 304 || method == "HEAD" ? std::nullopt : announcedLength(*raw);
        if (length && state->body.size() < *length)
            throw JamfProError::transport(bounds.service + QStringLiteral("'s answer broke off after ") +
                                          QString::number(state->body.size()) + QStringLiteral(" of ") +
                                          QString::number(*length) + QStringLiteral(" bytes."));
        switch (raw->error()) {
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::ProtocolFailure:
            throw JamfProError::transport(bounds.service + QStringLiteral("'s answer broke off: ") +
                                          raw->errorString());
        default:
            break;
        }
        co_return Reply{code, state->body};
    }
    switch (raw->error()) {
    // The server was reached but answered with no HTTP at all: Qt reports bytes that
    // are no status line, and a close before any reply, as a closed connection.
    case QNetworkReply::NoError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
        throw JamfProError::noHTTPResponse();
    default:
        throw JamfProError::transport(raw->errorString());
    }
}

QCoro::Task<QString> JamfProClient::token() {
    const auto self = shared_from_this();
    const std::optional<Token> cached = m_slot->token;
    if (cached && Clock::now().secsTo(cached->expiresAt) > tokenMarginSeconds)
        co_return cached->value;
    co_return co_await freshToken();
}

QCoro::Task<QString> JamfProClient::freshToken() {
    const auto self = shared_from_this();
    const Token fresh = co_await fetchToken();
    m_slot->token = fresh;
    co_return fresh.value;
}

QCoro::Task<JamfProClient::Token> JamfProClient::fetchToken() {
    const auto self = shared_from_this();
    const QUrl url = authorisedURL(QStringLiteral("/api/v1/oauth/token"));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    const QList<QPair<QString, QString>> fields{
        {QStringLiteral("client_id"), m_clientID},
        {QStringLiteral("client_secret"), m_clientSecret},
        {QStringLiteral("grant_type"), QStringLiteral("client_credentials")}};
    const QByteArray body = formBody(fields);
    const Reply reply = co_await perform(m_session, request, QByteArrayLiteral("POST"), body);
    if (reply.status != 200)
        throw httpError(reply.status, reply.body);
    const QJsonDocument doc = parseJSON(reply.body);
    const QJsonObject object = doc.object();
    const QJsonValue access = object.value(QLatin1String("access_token"));
    if (!doc.isObject() || !access.isString() || access.toString().isEmpty())
        throw JamfProError::noToken();
    const QJsonValue expires = object.value(QLatin1String("expires_in"));
    const double lifetime = expires.isDouble() ? expires.toDouble() : 0.0;
    const qint64 lifetimeMs =
        std::isfinite(lifetime) ? qint64(std::clamp(lifetime, -1.0e12, 1.0e12) * 1000.0) : 0;
    co_return Token{access.toString(), Clock::now().addMSecs(lifetimeMs)};
}

QCoro::Task<JamfProClient::Reply> JamfProClient::authorised(QByteArray method, QUrl url, Headers headers,
                                                            std::optional<QByteArray> body,
                                                            std::shared_ptr<RequestGroup> group) {
    const auto self = shared_from_this();
    requireSecureTransport(url);
    QNetworkRequest request(url);
    // A redirect to another origin would hand the bearer token to it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    const QString bearer = co_await token();
    request.setRawHeader("Authorization", "Bearer " + bearer.toUtf8());
    request.setRawHeader("Accept", "application/json");
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    Reply reply = co_await perform(m_session, request, method, body, group);
    // A refused token leaves the slot, or every client sharing it would keep
    // sending it until it aged out. A newer token put there meanwhile stays.
    if (reply.status == 401 && m_slot->token && m_slot->token->value == bearer)
        m_slot->token.reset();
    co_return reply;
}

QCoro::Task<QJsonObject> JamfProClient::getJSONAt(QUrl url, std::shared_ptr<RequestGroup> group) {
    const auto self = shared_from_this();
    const Reply reply = co_await authorised(QByteArrayLiteral("GET"), url, {}, std::nullopt, group);
    if (reply.status != 200)
        throw httpError(reply.status, reply.body);
    co_return parseJSON(reply.body).object();
}

QCoro::Task<QJsonObject> JamfProClient::getJSON(QString path) {
    const auto self = shared_from_this();
    const QUrl url = authorisedURL(path);
    co_return co_await getJSONAt(url, nullptr);
}

QCoro::Task<QJsonObject> JamfProClient::getJSON(QString path, QueryItems query) {
    const auto self = shared_from_this();
    QUrl url = authorisedURL(path);
    // Every name and value is encoded whole, so "+", "&" and "=" inside a value
    // reach the server as themselves ("+" as "%2B", never read as a space).
    url.setQuery(QString::fromLatin1(formBody(query)), QUrl::StrictMode);
    if (!url.isValid())
        throw JamfProError::invalidURL();
    co_return co_await getJSONAt(url, nullptr);
}

QCoro::Task<JamfProClient::Reply> JamfProClient::send(QString method, QString path,
                                                      std::optional<QJsonObject> json) {
    const auto self = shared_from_this();
    const QUrl url = authorisedURL(path);
    Headers headers;
    std::optional<QByteArray> body;
    if (json) {
        headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
        body = QJsonDocument(*json).toJson(QJsonDocument::Compact);
    }
    co_return co_await authorised(method.toUtf8(), url, headers, body);
}

QCoro::Task<QList<QJsonObject>> JamfProClient::pagedResults(QString path, int size) {
    const auto self = shared_from_this();
    PagedList list(size);
    for (bool more = true; more;) {
        const QString pagePath = QStringLiteral("/api/v1/") + path + QStringLiteral("?page=") +
                                 QString::number(list.page()) + QStringLiteral("&page-size=") +
                                 QString::number(size);
        more = list.take(co_await getJSON(pagePath));
    }
    co_return list.entries();
}

QCoro::Task<QStringList> JamfProClient::names(QString path) {
    const auto self = shared_from_this();
    const QList<QJsonObject> entries = co_await pagedResults(path, pageSize);
    QStringList out;
    for (const QJsonObject& entry : entries) {
        const QJsonValue name = entry.value(QLatin1String("name"));
        if (name.isString())
            out.append(name.toString());
    }
    sortByName(out, [](const QString& s) -> const QString& { return s; });
    co_return out;
}

QCoro::Task<QStringList> JamfProClient::departments() {
    const auto self = shared_from_this();
    co_return co_await names(QStringLiteral("departments"));
}

QCoro::Task<QStringList> JamfProClient::buildings() {
    const auto self = shared_from_this();
    co_return co_await names(QStringLiteral("buildings"));
}

QCoro::Task<QList<AppInstallerTitle>> JamfProClient::appInstallerTitles() {
    const auto self = shared_from_this();
    const QList<QJsonObject> entries =
        co_await pagedResults(QStringLiteral("app-installers/titles"), pageSize);
    QList<AppInstallerTitle> titles;
    for (const QJsonObject& e : entries) {
        const QJsonValue id = e.value(QLatin1String("id"));
        const QJsonValue name = e.value(QLatin1String("titleName"));
        const QJsonValue icon = e.value(QLatin1String("iconUrl"));
        if (!id.isString() || !name.isString() || !icon.isString())
            continue;
        titles.append({id.toString(), name.toString(), e.value(QLatin1String("bundleId")).toString(),
                       e.value(QLatin1String("publisher")).toString(), icon.toString()});
    }
    sortByName(titles, [](const AppInstallerTitle& t) -> const QString& { return t.name; });
    co_return titles;
}

struct JamfProClient::TriggerMerge {
    struct Entry {
        QStringList names;
        bool enabled = false;
    };
    QHash<QString, Entry> triggers;
    QStringList order; // first-seen order, so the result does not depend on hashing
    std::exception_ptr failure;
    std::shared_ptr<RequestGroup> group = std::make_shared<RequestGroup>();
};

QCoro::Task<void> JamfProClient::policyDetail(QString id, std::shared_ptr<TriggerMerge> merge) {
    const auto self = shared_from_this();
    try {
        const QUrl url = authorisedURL(QStringLiteral("/JSSResource/policies/id/") + pathSegment(id) +
                                       QStringLiteral("/subset/General"));
        const QJsonObject reply = co_await getJSONAt(url, merge->group);
        if (merge->failure)
            co_return;
        const QJsonValue policy = reply.value(QLatin1String("policy"));
        const QJsonValue general = policy.toObject().value(QLatin1String("general"));
        if (!policy.isObject() || !general.isObject())
            co_return;
        const QJsonObject g = general.toObject();
        const QJsonValue triggerValue = g.value(QLatin1String("trigger_other"));
        const QString trigger = trimmedHorizontalSpace(triggerValue.toString());
        if (!triggerValue.isString() || trigger.isEmpty())
            co_return;
        const QJsonValue nameValue = g.value(QLatin1String("name"));
        const QString name = nameValue.isString() ? nameValue.toString() : QStringLiteral("Policy ") + id;
        const QJsonValue enabledValue = g.value(QLatin1String("enabled"));
        const bool enabled = enabledValue.isBool() ? enabledValue.toBool() : true;
        auto found = merge->triggers.find(trigger);
        if (found == merge->triggers.end()) {
            merge->triggers.insert(trigger, {{name}, enabled});
            merge->order.append(trigger);
        } else {
            found->names.append(name);
            found->enabled = found->enabled || enabled;
        }
    } catch (...) {
        if (!merge->failure) {
            merge->failure = std::current_exception();
            merge->group->abortAll();
        }
    }
}

QCoro::Task<QList<PolicyTrigger>> JamfProClient::policyTriggers() {
    const auto self = shared_from_this();
    const QJsonObject list = co_await getJSON(QStringLiteral("/JSSResource/policies"));
    const QList<QJsonObject> policies =
        objectArray(list.value(QLatin1String("policies"))).value_or(QList<QJsonObject>{});
    QStringList ids;
    for (const QJsonObject& p : policies) {
        const QJsonValue id = p.value(QLatin1String("id"));
        if (const auto n = JamfProClient::integerValue(id))
            ids.append(QString::number(*n));
        else if (id.isString())
            ids.append(id.toString());
    }
    // An identifier that cannot be one path segment names no policy we could ask for.
    ids.removeIf([](const QString& id) {
        return id.isEmpty() || id == QLatin1String(".") || id == QLatin1String("..");
    });

    auto merge = std::make_shared<TriggerMerge>();
    std::vector<QCoro::Task<void>> children;
    children.reserve(ids.size());
    for (const QString& id : ids)
        children.push_back(policyDetail(id, merge));
    for (auto& child : children)
        co_await child;
    if (merge->failure)
        std::rethrow_exception(merge->failure);

    QList<PolicyTrigger> out;
    for (const QString& trigger : merge->order) {
        TriggerMerge::Entry entry = merge->triggers.value(trigger);
        std::sort(entry.names.begin(), entry.names.end());
        out.append({trigger, entry.names, entry.enabled});
    }
    sortByName(out, [](const PolicyTrigger& t) -> const QString& { return t.trigger; });
    co_return out;
}
