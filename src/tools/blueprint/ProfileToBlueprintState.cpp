/*
 * Holds the state for turning a profile into a blueprint: it lists and opens profiles, converts
 * the selected one on demand, matches its scope to device groups, and creates, deploys and
 * unscopes on request. Setters and finished operations announce themselves through one changed()
 * signal, after which observers read the state again. The network work runs in coroutines that can
 * overlap, so counters mark which answer is still wanted and how much work is running. A profile
 * has to be selected, from the list or from a file, before result() or run() does anything. A
 * separate check goes through the whole profile list and builds a report that can be filtered and
 * saved.
 */
#include "tools/blueprint/ProfileToBlueprintState.h"

#include "exec/Exporter.h"
#include "model/Clock.h"
#include "model/UserFacingError.h"
#include "services/PlatformConnection.h"
#include "tools/blueprint/DeviceGroupList.h"
#include "tools/blueprint/MadeBlueprint.h"
#include "tools/profile_helpers/BlueprintBody.h"

#include <QCollator>
#include <QJsonObject>
#include <QLocale>
#include <QScopeGuard>
#include <QUrl>

#include <algorithm>

namespace {

// The message of a failed platform step: Jamf's own explanation of a refusal
// where it gives one, else the failure's description.
QString failureText(const UserFacingError& error, const QVariantList& components) {
    // Only an http failure is passed to the explainer; when that gives nothing, control falls
    // through to the plain message below.
    if (const auto* failure = dynamic_cast<const PlatformClient::Failure*>(&error);
        failure && failure->kind() == PlatformClient::Failure::Kind::http)
        if (const std::optional<QString> explained = JamfErrorExplainer::explain(failure->body(), components))
            return *explained;
    return error.message();
}

// With no profile the list is empty, so callers match no group and need no check of their own.
QStringList scopeGroups(const std::optional<SourceProfile>& profile) {
    return profile ? profile->scope.groups : QStringList();
}

} // namespace

const QList<ProfileToBlueprintState::Source>& ProfileToBlueprintState::allSources() {
    static const QList<Source> all{Source::jamf, Source::file};
    return all;
}

QString ProfileToBlueprintState::rawValue(Source source) {
    return source == Source::jamf ? QStringLiteral("From Jamf Pro") : QStringLiteral("From a file");
}

const QList<ProfileToBlueprintState::Action>& ProfileToBlueprintState::allActions() {
    static const QList<Action> all{Action::createOnly, Action::deploy, Action::deployAndUnscope};
    return all;
}

QString ProfileToBlueprintState::rawValue(Action action) {
    switch (action) {
    case Action::createOnly:
        return QStringLiteral("Create only (test run)");
    case Action::deploy:
        return QStringLiteral("Create and deploy");
    case Action::deployAndUnscope:
        return QStringLiteral("Create, deploy, and unscope the old profile");
    }
    // Reached only for a value outside the enum. The switch has no default, so a compiler can warn
    // when a new action lacks a text.
    return {};
}

// The inverse of rawValue(Action), found by exact, case-sensitive comparison. The displayed text
// is therefore also the key: rewording a label makes the previously kept text return nothing.
std::optional<ProfileToBlueprintState::Action> ProfileToBlueprintState::actionFrom(const QString& raw) {
    for (const Action a : allActions())
        if (rawValue(a) == raw)
            return a;
    return std::nullopt;
}

QString ProfileToBlueprintState::defaultJustification() {
    return QStringLiteral("Your IT team needs this so the app works as expected.");
}

QString ProfileToBlueprintState::reportFileName(const QDate& day) {
    return QStringLiteral("BlueprintReadiness-") + day.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".csv");
}

ProfileToBlueprintState::ProfileToBlueprintState(PlatformConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection), m_justification(defaultJustification()) {
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle. Nothing is asked during construction itself, only when one of the two IDs changes.
    const auto ask = [this] { refreshConfigured(); };
    connect(&m_connection, &PlatformConnection::clientIDChanged, this, ask);
    connect(&m_connection, &PlatformConnection::environmentIDChanged, this, ask);
}

QCoro::Task<> ProfileToBlueprintState::refreshConfigured() {
    // Numbers each request so that only the latest answer counts. If request 1 answers after
    // request 2 was made, 1 no longer equals m_configuredAsk and the answer is dropped.
    const quint64 ask = ++m_configuredAsk;
    const QPointer<ProfileToBlueprintState> self(this);
    const bool configured = co_await m_connection.isConfigured();
    // The pointer is tested first, because the object may be destroyed during the wait and reading
    // m_configuredAsk would then touch freed memory.
    if (!self || ask != m_configuredAsk)
        co_return;
    setConfigured(configured);
}

void ProfileToBlueprintState::setConfigured(bool configured) {
    if (m_configured == configured)
        return;
    m_configured = configured;
    emit changed();
}

void ProfileToBlueprintState::setSource(Source source) {
    if (m_source == source)
        return;
    m_source = source;
    emit changed();
}

void ProfileToBlueprintState::setSearch(const QString& text) {
    if (m_search == text)
        return;
    m_search = text;
    emit changed();
}

QList<ProfileToBlueprintState::Entry> ProfileToBlueprintState::shownList() const {
    if (m_search.isEmpty())
        return m_list;
    QList<Entry> shown;
    for (const Entry& entry : m_list)
        if (entry.second.contains(m_search, Qt::CaseInsensitive))
            shown << entry;
    return shown;
}

// Converts afresh on each call and keeps no copy, so a change to the privacy switch or the
// justification shows up at the next read without anything to invalidate.
std::optional<ProfileConverter::Result> ProfileToBlueprintState::result() const {
    if (!m_profile)
        return std::nullopt;
    return ProfileConverter::convert(*m_profile, m_addPrivacy, m_justification);
}

void ProfileToBlueprintState::setChosen(const QString& groupID, bool on) {
    if (m_chosen.contains(groupID) == on)
        return;
    if (on)
        m_chosen.insert(groupID);
    else
        m_chosen.remove(groupID);
    emit changed();
}

// Both names are normalized before comparing, so "Sales-Team" in the scope matches a group called
// "sales team". An empty scope matches nothing.
bool ProfileToBlueprintState::matchesScope(const Group& group) const {
    const QString name = ProfileConverter::normalize(group.name);
    const QStringList scope = scopeGroups(m_profile);
    return std::any_of(scope.cbegin(), scope.cend(),
                       [&](const QString& g) { return ProfileConverter::normalize(g) == name; });
}

void ProfileToBlueprintState::setAddPrivacy(bool on) {
    if (m_addPrivacy == on)
        return;
    m_addPrivacy = on;
    emit changed();
}

void ProfileToBlueprintState::setJustification(const QString& text) {
    if (m_justification == text)
        return;
    m_justification = text;
    emit changed();
}

void ProfileToBlueprintState::setBlueprintName(const QString& name) {
    if (m_blueprintName == name)
        return;
    m_blueprintName = name;
    emit changed();
}

void ProfileToBlueprintState::setAction(Action action) {
    if (m_action == action)
        return;
    m_action = action;
    emit changed();
}

QList<ProfileToBlueprintState::Action> ProfileToBlueprintState::offeredActions() const {
    // A profile read from a file is not tied to an entry in Jamf Pro, so there is no scope to
    // remove. select() keeps to the same rule when it resets the action.
    if (m_profile && m_profile->fromFile)
        return {Action::createOnly, Action::deploy};
    return allActions();
}

void ProfileToBlueprintState::setReportFilter(const std::optional<Verdict>& verdict) {
    if (m_reportFilter == verdict)
        return;
    m_reportFilter = verdict;
    emit changed();
}

// Without a filter every result is shown. saveReport() exports this same list, so the CSV carries
// the current filter and order.
QList<CompatibilityResult> ProfileToBlueprintState::shownReport() const {
    QList<CompatibilityResult> shown;
    for (const CompatibilityResult& r : m_report)
        if (!m_reportFilter || r.verdict == *m_reportFilter)
            shown << r;
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so results whose names compare equal, such as "VPN" and "vpn", stay in the order
    // they were reported.
    std::stable_sort(shown.begin(), shown.end(),
                     [&](const CompatibilityResult& a, const CompatibilityResult& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    return shown;
}

void ProfileToBlueprintState::setStatus(std::optional<QString> text) {
    m_status = std::move(text);
    emit changed();
}

void ProfileToBlueprintState::setBusy(bool on) {
    // A count rather than a flag, because operations overlap: two opens take it through 1, 2, 1,
    // 0. Each setBusy(true) needs exactly one setBusy(false), which the callers ensure with a
    // scope guard.
    m_busy += on ? 1 : -1;
    emit changed();
}

void ProfileToBlueprintState::setList(const QList<Entry>& list) {
    m_list = list;
    emit changed();
}

void ProfileToBlueprintState::setGroups(const QList<Group>& groups) {
    m_groups = groups;
    emit changed();
}

void ProfileToBlueprintState::setReport(const QList<CompatibilityResult>& report,
                                        std::optional<QString> reportStatus) {
    m_report = report;
    // The total equals the number of results, so a report set this way reads as a completed check.
    m_checkTotal = int(report.size());
    m_reportStatus = std::move(reportStatus);
    emit changed();
}

QCoro::Task<> ProfileToBlueprintState::loadList() {
    // Without a client the method ends before touching the busy count, the list or the status.
    const std::shared_ptr<PlatformClient> client = co_await m_connection.client();
    if (!client)
        co_return;
    setBusy(true);
    const auto busyEnds = qScopeGuard([this] { setBusy(false); }); // however the work ends
    try {
        // No changed() is needed here: the guard's setBusy(false) emits it after the list and
        // status are set. A failure leaves the previous list in place.
        m_list = co_await ClassicProfiles::list(client);
        m_status.reset();
    } catch (const UserFacingError& e) {
        m_status = QStringLiteral("Couldn't list profiles: ") + e.message();
    }
}

// The ID is taken by value because the coroutine suspends before using it, and a reference could
// outlive the caller's string.
QCoro::Task<> ProfileToBlueprintState::open(QString profileID) {
    const std::shared_ptr<PlatformClient> client = co_await m_connection.client();
    if (!client)
        co_return;
    // Opens may overlap: the last one asked for wins and "busy" lasts until all have ended.
    const quint64 generation = ++m_openGeneration;
    setBusy(true);
    const auto busyEnds = qScopeGuard([this] { setBusy(false); }); // however the work ends
    try {
        const SourceProfile profile = co_await ClassicProfiles::profile(client, profileID);
        // With opens 1 and 2 under way, the counter stands at 2, so whatever open 1 brings,
        // profile or error, is ignored even if it arrives last.
        if (generation == m_openGeneration)
            select(profile);
    } catch (const UserFacingError& e) {
        if (generation == m_openGeneration)
            m_status = QStringLiteral("Couldn't read that profile: ") + e.message();
    }
}

void ProfileToBlueprintState::openFile(const QString& path) {
    // Raised even when the file turns out unreadable, so an open still waiting for its answer
    // cannot replace the file's profile or its error message.
    ++m_openGeneration;
    if (const std::optional<SourceProfile> profile = ProfileConverter::readFile(path))
        select(*profile);
    else
        setStatus(QStringLiteral("That file isn't a readable configuration profile."));
}

void ProfileToBlueprintState::select(const SourceProfile& profile) {
    // Gives each selection its own number, even when the same profile is opened again. run()
    // compares it to tell whether its result still belongs to what is shown.
    ++m_selection;
    m_profile = profile;
    m_blueprintName = profile.name;
    // The created ID and the status belong to the previous selection and must not appear beside
    // the new one.
    m_createdID.reset();
    m_status.reset();
    // Unscoping is not offered for a file, so a leftover choice falls back to the action that
    // changes least.
    if (m_action == Action::deployAndUnscope && profile.fromFile)
        m_action = Action::createOnly;
    // With groups loaded, the matches replace all ticks, including those set by hand. Before that
    // there is nothing to match against, and loadGroups() sets the ticks when the groups arrive.
    if (!m_groups.isEmpty()) {
        m_chosen.clear();
        for (const Group& g : ProfileConverter::matchGroups(profile.scope.groups, m_groups))
            m_chosen.insert(g.id);
    }
    emit changed();
}

QCoro::Task<> ProfileToBlueprintState::checkAll() {
    const std::shared_ptr<PlatformClient> client = co_await m_connection.client();
    if (!client)
        co_return;
    m_checking = true;
    // Covers exceptions that the handler below does not catch. The ordinary exits clear m_checking
    // themselves, so the guard then finds it false and emits no second changed().
    const auto checkingEnds = qScopeGuard([this] {
        if (m_checking) {
            m_checking = false;
            emit changed();
        }
    });
    m_report.clear();
    m_reportStatus.reset();
    emit changed();

    QStringList ids;
    QList<Group> groups;
    try {
        for (const Entry& entry : co_await ClassicProfiles::list(client))
            ids << entry.first;
        groups = co_await client->deviceGroups();
    } catch (const UserFacingError& e) {
        m_reportStatus = QStringLiteral("Couldn't run the check: ") + e.message();
        m_checking = false;
        emit changed();
        co_return;
    }

    // An empty computer group keeps the temporary blueprints away from every Mac.
    std::optional<Group> target;
    for (const Group& g : groups) {
        if (g.deviceType != QLatin1String("COMPUTER"))
            continue;
        // The member count is optional, and an unknown count is not taken for zero. The first
        // group known to be empty ends the search.
        if (g.members && *g.members == 0) {
            target = g;
            break;
        }
        // Remembers the first computer group as a fallback, which a later empty one still
        // replaces: with A of 5 members and then B of 0, the target goes from A to B.
        if (!target)
            target = g;
    }
    if (!target) {
        m_reportStatus = QStringLiteral("Jamf has no computer groups to use for the check.");
        m_checking = false;
        emit changed();
        co_return;
    }

    // Set before the run starts, so progress can be read as the size of m_report against this
    // total while results come in.
    m_checkTotal = int(ids.size());
    emit changed();
    // Each result is appended and announced as it arrives, so the report grows during the check
    // instead of appearing at the end.
    co_await CompatibilityChecker::run(client, ids, target->id, [this](const CompatibilityResult& result) {
        m_report << result;
        emit changed();
    });
    // Both ready verdicts count as movable. With 7 ready, 2 readyNative and 3 others, the status
    // reads "9 of 12 profiles"; the 12 is the number of results received, not of IDs listed.
    const auto movable = std::count_if(m_report.cbegin(), m_report.cend(), [](const CompatibilityResult& r) {
        return r.verdict == Verdict::ready || r.verdict == Verdict::readyNative;
    });
    m_reportStatus = QString::number(movable) + QStringLiteral(" of ") + QString::number(m_report.size()) +
                     QStringLiteral(" profiles can move to blueprints as they are.");
    m_checking = false;
    emit changed();
}

void ProfileToBlueprintState::saveReport() {
    // The name uses the local calendar day, so two reports saved on one day ask for the same file
    // name.
    const QString name = reportFileName(Clock::now().toLocalTime().date());
    const Exporter::Saved saved = Exporter::saveToDesktop(name, CompatibilityChecker::csv(shownReport()));
    m_reportStatus = saved ? saved.savedText() : saved.failureText(QStringLiteral("Couldn't write to"));
    emit changed();
}

QCoro::Task<> ProfileToBlueprintState::loadGroups() {
    const std::optional<DeviceGroupList> list = co_await DeviceGroupList::load(m_connection);
    if (!list)
        co_return;
    // A failure changes only the status; the groups and ticks from an earlier load stay.
    if (list->failure) {
        setStatus(QStringLiteral("Couldn't list device groups: ") + *list->failure);
        co_return;
    }
    m_groups = list->groups;
    // The ticks follow the profile shown when the answer comes, not the one asked for.
    m_chosen.clear();
    for (const Group& g : ProfileConverter::matchGroups(scopeGroups(m_profile), m_groups))
        m_chosen.insert(g.id);
    emit changed();
}

QCoro::Task<> ProfileToBlueprintState::run() {
    // The conversion and the copy of the profile are both taken before the first wait, so they
    // describe the same selection even if select() replaces m_profile later.
    const std::optional<ProfileConverter::Result> conversion = result();
    if (!m_profile || !conversion)
        co_return;
    const SourceProfile profile = *m_profile;
    const std::shared_ptr<PlatformClient> client = co_await m_connection.client();
    if (!client)
        co_return;
    // The run does what was chosen when it started, for the selection it started
    // from: a later change of either never redirects it.
    const Action action = m_action;
    const quint64 selection = m_selection;
    const bool createdBefore = m_createdID.has_value();
    setBusy(true);
    const auto busyEnds = qScopeGuard([this] { setBusy(false); }); // however the work ends

    // A set has no fixed order, so sorting makes the same choice give the same request body. IDs
    // compare as text: "10" comes before "2".
    QStringList groupIDs(m_chosen.cbegin(), m_chosen.cend());
    std::sort(groupIDs.begin(), groupIDs.end());
    const QVariantMap body = BlueprintBody::create(m_blueprintName,
                                                   QStringLiteral("Converted from \"") + profile.name +
                                                       QStringLiteral("\" by Tessellon"),
                                                   groupIDs, conversion->components);

    // Each step adds its line only after its call has returned. If deployment is refused, the
    // status therefore reads "Created blueprint …", then "Stopped: …", then the note on the old
    // profile.
    QStringList lines;
    std::optional<QString> created;
    try {
        created = co_await client->createBlueprint(QJsonObject::fromVariantMap(body));
        lines << QStringLiteral("Created blueprint ") + *created +
                     QStringLiteral(". Jamf accepted every included payload.");
        // Recorded before deployment, so the ID is known even if a later step fails. If another
        // profile has been selected meanwhile, the ID is not stored, but the remaining steps still
        // run.
        if (selection == m_selection) {
            m_createdID = created;
            emit changed();
        }
        if (action != Action::createOnly) {
            co_await client->deployBlueprint(*created);
            lines << QStringLiteral("Deployment started.");
        }
        // Unscoping comes last because it takes the old profile away from its devices. A failed
        // create or deploy throws past it and leaves that scope alone.
        if (action == Action::deployAndUnscope) {
            co_await ClassicProfiles::unscope(client, profile.id);
            lines << QStringLiteral("Removed all scope from \"") + profile.name +
                         QStringLiteral("\" in Jamf Pro and confirmed it by reading it back.");
        }
    } catch (const UserFacingError& e) {
        lines << QStringLiteral("Stopped: ") + failureText(e, conversion->components);
        if (created || createdBefore)
            lines << QStringLiteral(
                "The blueprint was created; the old profile was not changed unless a line above says so.");
    }
    // The guard's setBusy(false) emits changed() after this assignment. When the selection has
    // moved on, the text is dropped so it does not appear under another profile.
    if (selection == m_selection)
        m_status = lines.join(QLatin1Char('\n'));
}

QCoro::Task<> ProfileToBlueprintState::deleteBlueprint(QString blueprintID) {
    const std::shared_ptr<PlatformClient> client = co_await m_connection.client();
    if (!client)
        co_return;
    setStatus(co_await MadeBlueprint::remove(client, blueprintID, m_createdID));
}

// Calling setBusy(false) here as well would release the same operation twice and take m_busy below
// the number still running.
void ProfileToBlueprintState::workFailed(const QString& failure) {
    // What counts busy is released by each operation's own guard as the failure leaves it.
    m_status = failure;
    emit changed();
}
