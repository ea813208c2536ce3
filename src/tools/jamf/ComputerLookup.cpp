/*
 * Runs the computer search, the detail request and two management commands as coroutines, and
 * reports through the members and the changed signal. Every request needs a client from client()
 * first and ends quietly without one. search() and open() number their requests, so an overtaken
 * answer is dropped after the wait and can't overwrite newer state. blankPush() and redeploy()
 * share post() and differ in path, body and what counts as success.
 */
#include "ComputerLookup.h"

#include "JamfRequest.h"
#include "JamfSearch.h"

#include "platform/StandIn.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "services/JamfProError.h"

#include <QJsonArray>
#include <QUrl>

ComputerLookup::ComputerLookup(JamfProConnections& store, QObject* parent)
    : QObject(parent), m_store(store) {}

// Always emits, even for an unchanged message, so members set just before the call are announced
// with it.
void ComputerLookup::setMessage(const std::optional<QString>& message) {
    m_message = message;
    emit changed();
}

// On a null result the message is already set, so callers only have to return.
QCoro::Task<std::shared_ptr<JamfProClient>> ComputerLookup::client() {
    std::shared_ptr<JamfProClient> client = co_await m_store.activeClient();
    if (!client)
        setMessage(noSecretMessage());
    co_return client;
}

QCoro::Task<void> ComputerLookup::search() {
    const std::shared_ptr<JamfProClient> client = co_await this->client();
    if (!client)
        co_return;
    // Taken once a client is there, so an attempt without one doesn't invalidate a running search.
    // If one search holds 5 and the next takes 6, the first finds 5 != 6 when its answer arrives
    // and stops.
    const quint64 generation = ++m_search;
    m_busy = true;
    setMessage(std::nullopt);

    JamfProClient::QueryItems query{{QStringLiteral("section"), QStringLiteral("GENERAL")},
                                    {QStringLiteral("section"), QStringLiteral("HARDWARE")},
                                    {QStringLiteral("page-size"), QStringLiteral("100")},
                                    {QStringLiteral("sort"), QStringLiteral("general.name:asc")}};
    const QString filter = JamfSearch::filter(m_term);
    if (!filter.isEmpty())
        query.append({QStringLiteral("filter"), filter});

    QJsonObject reply;
    // Failures are only noted in the handlers, so that the check for a later search covers them as
    // well as replies.
    std::optional<QString> failure;
    try {
        QCoro::Task<QJsonObject> request =
            client->getJSON(QStringLiteral("/api/v4/computers-inventory"), query);
        reply = co_await std::move(request);
    } catch (const JamfProError& error) {
        // The path itself is missing on servers from before the v4 inventory.
        failure = error.kind() == JamfProError::Kind::http && error.status() == 404
                      ? QStringLiteral("This Jamf Pro server is older than the computer inventory the "
                                       "lookup needs (v4).")
                      : QStringLiteral("Search failed: ") + error.message();
    } catch (const UserFacingError& error) {
        failure = QStringLiteral("Search failed: ") + error.message();
    }
    // Must come before m_busy is cleared: the later search is still running and needs the flag to
    // stay set.
    if (generation != m_search)
        co_return; // a later search owns the page now
    m_busy = false;
    if (failure) {
        // A failed search leaves the previous hits, selection and detail in place.
        setMessage(*failure);
        co_return;
    }
    const std::optional<qint64> total = JamfProClient::integerValue(reply.value(QLatin1String("totalCount")));
    // A missing total counts as 0, which never exceeds the number of hits, so no "first %1 of %2"
    // message appears.
    m_total = total ? int(*total) : 0;
    QList<ComputerHit> hits;
    for (const QJsonValue& record : reply.value(QLatin1String("results")).toArray()) {
        if (!record.isObject())
            continue;
        if (std::optional<ComputerHit> hit = ComputerHit::fromRecord(record.toObject()))
            hits.append(*hit);
    }
    m_hits = hits;
    m_selected.reset();
    m_detail = {};
    ++m_opening; // a detail still on its way belongs to the old list
    emit changed();
    // With 100 hits and a total of 250 the message reads "Showing the first 100 of 250."
    if (m_hits.isEmpty())
        setMessage(QStringLiteral("No computers matched."));
    else if (m_hits.size() < m_total)
        setMessage(QStringLiteral("Showing the first %1 of %2. Narrow the search to see the rest.")
                       .arg(m_hits.size())
                       .arg(m_total));
    else
        setMessage(std::nullopt);
}

// The hit is taken by value because the coroutine still uses it after waiting, when m_hits may
// have been replaced.
QCoro::Task<void> ComputerLookup::open(ComputerHit hit) {
    const std::shared_ptr<JamfProClient> client = co_await this->client();
    if (!client)
        co_return;
    const quint64 opening = ++m_opening;
    // The selection is announced with an empty detail before the request, so the previous
    // computer's detail never stands under the new one.
    m_selected = hit;
    m_detail = {};
    emit changed();
    QJsonObject reply;
    std::optional<QString> failure;
    try {
        const QString path =
            QStringLiteral("/api/v4/computers-inventory-detail/") + JamfProClient::pathSegment(hit.id);
        QCoro::Task<QJsonObject> request = client->getJSON(path);
        reply = co_await std::move(request);
    } catch (const UserFacingError& error) {
        failure = error.message();
    }
    if (opening != m_opening)
        co_return; // the user opened another computer, or searched again
    // The selection stays on the computer that failed to load, with its detail empty.
    if (failure) {
        setMessage(QStringLiteral("Couldn't load ") + hit.name + QStringLiteral(": ") + *failure);
        co_return;
    }
    m_detail = reply;
    emit changed();
}

// Sends one command and turns its outcome into a message: no reply gives the failure text, an
// accepted reply `done`, any other reply the server's refusal. `accepted` runs only when there is
// a reply, so it may dereference it unchecked. The parameters are values because they must last
// through the waits.
QCoro::Task<void> ComputerLookup::post(std::function<QString()> path, std::optional<QJsonObject> body,
                                       std::function<bool(const JamfRequest::Outcome&)> accepted,
                                       QString done, QString failed) {
    const std::shared_ptr<JamfProClient> client = co_await this->client();
    if (!client)
        co_return;
    QCoro::Task<JamfRequest::Outcome> request =
        JamfRequest::send(client, QStringLiteral("POST"), std::move(path), std::move(body));
    const JamfRequest::Outcome outcome = co_await std::move(request);
    if (!outcome.reply)
        setMessage(failed + outcome.failure);
    else if (accepted(outcome))
        setMessage(done);
    else
        setMessage(failed + JamfRequest::refusal(*client, *outcome.reply));
}

QCoro::Task<void> ComputerLookup::blankPush(ComputerHit hit) {
    // fromRecord() leaves the identifier empty when the record has none; the command can't address
    // a computer without it.
    if (hit.managementId.isEmpty()) {
        setMessage(QStringLiteral("This computer has no management ID."));
        co_return;
    }
    const QJsonObject body{{QStringLiteral("clientManagementIds"), QJsonArray{hit.managementId}}};
    const QString done =
        QStringLiteral("Blank push sent to ") + hit.name + QStringLiteral(". It checks in when it's online.");
    const auto ok = [](const JamfRequest::Outcome& outcome) { return outcome.reply->status == 200; };
    QCoro::Task<void> request = post([] { return QStringLiteral("/api/v2/mdm/blank-push"); }, body, ok, done,
                                     QStringLiteral("Blank push failed: "));
    co_await std::move(request);
}

QCoro::Task<void> ComputerLookup::redeploy(ComputerHit hit) {
    const QString id = hit.id;
    const QString done = QStringLiteral("Framework redeploy queued for ") + hit.name + QLatin1Char('.');
    // Captures a copy of the identifier, since the function is called later, from within the
    // request.
    const auto path = [id] {
        return QStringLiteral("/api/v1/jamf-management-framework/redeploy/") + JamfProClient::pathSegment(id);
    };
    // Servers answer 202, or another success status (201) with the queued command's identifier.
    const auto queued = [](const JamfRequest::Outcome& outcome) {
        // 202 is enough by itself. A 201 counts only with a non-empty text "commandUuid"; without
        // it the redeploy is reported as failed.
        const int status = outcome.reply->status;
        if (status == 202)
            return true;
        const std::optional<QJsonObject> answer = outcome.object();
        const QJsonValue command = answer ? answer->value(QLatin1String("commandUuid")) : QJsonValue();
        return status >= 200 && status < 300 && command.isString() && !command.toString().isEmpty();
    };
    QCoro::Task<void> request = post(path, std::nullopt, queued, done, QStringLiteral("Redeploy failed: "));
    co_await std::move(request);
}

// None without an active connection or when the address doesn't form a usable URL. An identifier
// "7&x=1" goes in as "7%26x%3D1" and stays one value.
std::optional<QUrl> ComputerLookup::recordURL(const ComputerHit& hit) const {
    const std::optional<JamfProConnection> active = m_store.active();
    if (!active)
        return std::nullopt;
    // The identifier is encoded so that it cannot add parameters of its own.
    const QString text = JamfProClient::normalize(active->serverURL) + QStringLiteral("/computers.html?id=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(hit.id)) + QStringLiteral("&o=r");
    // Strict mode rejects a malformed address where the default would try to repair it. The host
    // is tested separately because a URL can be valid without one.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void ComputerLookup::openInJamfPro(const ComputerHit& hit) {
    if (const std::optional<QUrl> url = recordURL(hit))
        StandIn::open(*url);
}

// Clears the busy flag too, which an exception that search() doesn't catch would leave set.
void ComputerLookup::workFailed(const QString& failure) {
    m_message = failure;
    m_busy = false;
    emit changed();
}
