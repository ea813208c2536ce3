#include "PayloadBuilderModel.h"

#include "AppInspector.h"
#include "DDM.h"
#include "ProfileEnvelope.h"

#include "model/Clock.h"
#include "model/TextTrim.h"

#include <QFileInfo>
#include <QLocale>
#include <QPointer>

PayloadBuilderModel::PayloadBuilderModel(CommandRunner& runner, QObject* parent)
    : QObject(parent), m_runner(runner) {}

const AppEntry* PayloadBuilderModel::selectedApp() const {
    if (!m_selected)
        return nullptr;
    for (const AppEntry& app : m_state.apps)
        if (app.id == *m_selected)
            return &app;
    return nullptr;
}

void PayloadBuilderModel::setKind(Kind kind) {
    if (m_state.kind == kind)
        return;
    m_state.kind = kind;
    emit changed();
}

void PayloadBuilderModel::setFormat(OutputFormat format) {
    if (m_state.format == format)
        return;
    m_state.format = format;
    emit changed();
}

void PayloadBuilderModel::setSelected(const QString& id) {
    if (m_selected == id)
        return;
    m_selected = id;
    emit changed();
}

QCoro::Task<void> PayloadBuilderModel::add(QStringList paths) {
    QPointer<PayloadBuilderModel> self(this);
    CommandRunner& runner = m_runner;
    for (const QString& path : paths) {
        if (QFileInfo(path).suffix() != QLatin1String("app"))
            continue;
        std::optional<AppEntry> entry = co_await AppInspector::inspect(path, runner);
        if (!self)
            co_return;
        if (!entry)
            continue;
        // Checked after each inspection, so two adds running at once never list one app twice.
        const bool listed = std::any_of(self->m_state.apps.cbegin(), self->m_state.apps.cend(),
                                        [&](const AppEntry& app) { return app.bundleID == entry->bundleID; });
        if (listed)
            continue;
        self->m_state.apps.append(*entry);
        self->appsDidChange();
    }
}

bool PayloadBuilderModel::addBundleID(const QString& text) {
    const QString bundleID = trimmedSpacesAndTabs(text);
    if (bundleID.isEmpty())
        return false;
    m_state.apps.append(AppEntry::typedIn(bundleID));
    appsDidChange();
    return true;
}

void PayloadBuilderModel::removeApp(const QString& id) {
    const auto removed = m_state.apps.removeIf([&](const AppEntry& app) { return app.id == id; });
    if (removed > 0)
        appsDidChange();
}

void PayloadBuilderModel::appsDidChange() {
    const bool valid =
        m_selected && std::any_of(m_state.apps.cbegin(), m_state.apps.cend(),
                                  [this](const AppEntry& app) { return app.id == *m_selected; });
    if (!valid)
        m_selected = m_state.apps.isEmpty() ? std::nullopt : std::optional(m_state.apps.first().id);
    emit changed();
}

Grant PayloadBuilderModel::grant(const QString& appID, const QString& serviceKey) const {
    return m_state.grants.value(appID).value(serviceKey, Grant::unset);
}

void PayloadBuilderModel::setGrant(const QString& appID, const QString& serviceKey, Grant grant) {
    m_state.grants[appID][serviceKey] = grant;
    emit changed();
}

AppLoginRule PayloadBuilderModel::loginRule(const QString& appID) const {
    return m_state.loginRules.value(appID);
}

void PayloadBuilderModel::setLoginRule(const QString& appID, const AppLoginRule& rule) {
    m_state.loginRules.insert(appID, rule);
    emit changed();
}

NotifSettings PayloadBuilderModel::notifSettings(const QString& appID) const {
    return m_state.notif.value(appID);
}

void PayloadBuilderModel::setNotifSettings(const QString& appID, const NotifSettings& settings) {
    m_state.notif.insert(appID, settings);
    emit changed();
}

QString PayloadBuilderModel::privacyValue(const QString& appID, const QString& privacyKey) const {
    return m_state.privacy.value(appID).value(privacyKey, QStringLiteral("None"));
}

void PayloadBuilderModel::setPrivacyValue(const QString& appID, const QString& privacyKey,
                                          const QString& value) {
    m_state.privacy[appID][privacyKey] = value;
    emit changed();
}

void PayloadBuilderModel::addManualRule() {
    m_state.manualRules.append(ManualLoginRule::fresh());
    emit changed();
}

void PayloadBuilderModel::updateManualRule(const ManualLoginRule& rule) {
    for (ManualLoginRule& existing : m_state.manualRules)
        if (existing.id == rule.id)
            existing = rule;
    emit changed();
}

void PayloadBuilderModel::removeManualRule(const QString& id) {
    m_state.manualRules.removeIf([&](const ManualLoginRule& rule) { return rule.id == id; });
    emit changed();
}

void PayloadBuilderModel::setJustification(const QString& text) {
    m_state.justification = text;
    emit changed();
}

void PayloadBuilderModel::setLegacyURL(const QString& text) {
    m_state.legacyURL = text;
    emit changed();
}

QString PayloadBuilderModel::outputText() const {
    if (m_state.format == OutputFormat::profile) {
        const auto built = m_state.built();
        return built ? ProfileEnvelope::xml(built->name, built->type, built->slug, built->content)
                     : QString();
    }
    const QList<QVariantMap> declarations = m_state.declarations();
    if (declarations.isEmpty())
        return {};
    QVariantList list;
    for (const QVariantMap& declaration : declarations)
        list.append(declaration);
    return DDM::json(list);
}

QString PayloadBuilderModel::emptyMessage() const {
    return m_state.format == OutputFormat::profile ? QStringLiteral("Add an app and set at least one value.")
                                                   : m_state.declarationHint();
}

QString PayloadBuilderModel::caption() const {
    return PayloadBuilder::rawValue(m_state.kind) + (m_state.format == OutputFormat::profile
                                                         ? QStringLiteral(" profile (.mobileconfig)")
                                                         : QStringLiteral(" declarations (JSON)"));
}

QString PayloadBuilderModel::proposedBlueprintName(const QDate& today) const {
    return QStringLiteral("Brisvale ") + PayloadBuilder::rawValue(m_state.kind) + QLatin1Char(' ') +
           QLocale().toString(today, QStringLiteral("yyyy-MM-dd"));
}

QString PayloadBuilderModel::proposedBlueprintName() const {
    return proposedBlueprintName(Clock::now().toLocalTime().date());
}
