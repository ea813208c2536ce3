#include "PayloadBuilderState.h"

#include "BlueprintBody.h"
#include "DDM.h"

#include "model/Clock.h"

namespace {

const QString appSettingsType = QStringLiteral("com.apple.configuration.app.settings");

QString authorization(Grant grant) {
    switch (grant) {
    case Grant::allow:
        return QStringLiteral("Allow");
    case Grant::deny:
        return QStringLiteral("Deny");
    case Grant::standardUser:
        return QStringLiteral("AllowStandardUserToSetSystemService");
    case Grant::unset:
        break;
    }
    return {};
}

} // namespace

std::optional<PayloadBuilderState::BuiltPayload> PayloadBuilderState::built() const {
    switch (kind) {
    case Kind::pppc:
        return builtPPPC();
    case Kind::loginItems:
        return builtLoginItems();
    case Kind::notifications:
        return builtNotifications();
    }
    return std::nullopt;
}

std::optional<PayloadBuilderState::BuiltPayload> PayloadBuilderState::builtPPPC() const {
    ConfigDict services;
    for (const AppEntry& app : apps) {
        if (!app.codeRequirement)
            continue;
        const QMap<QString, Grant> appGrants = grants.value(app.id);
        for (auto it = appGrants.cbegin(); it != appGrants.cend(); ++it) {
            if (it.value() == Grant::unset)
                continue;
            const ConfigDict entry{
                {"Identifier", app.bundleID},
                {"IdentifierType", "bundleID"},
                {"CodeRequirement", *app.codeRequirement},
                {"StaticCode", false},
                {"Authorization", authorization(it.value())},
            };
            ConfigArray list = services.value(it.key()).value_or(ConfigArray{}).array();
            list.append(entry);
            services.insert(it.key(), list);
        }
    }
    if (services.isEmpty())
        return std::nullopt;
    return BuiltPayload{"Privacy Preferences", "com.apple.TCC.configuration-profile-policy", "pppc",
                        ConfigDict{{"Services", services}}};
}

std::optional<PayloadBuilderState::BuiltPayload> PayloadBuilderState::builtLoginItems() const {
    ConfigArray rules;
    for (const AppEntry& app : apps) {
        const AppLoginRule rule = loginRules.value(app.id);
        if (!rule.enabled)
            continue;
        ConfigDict item{{"RuleType", rawValue(rule.kind)}, {"Comment", app.name}};
        if (rule.kind == LoginRuleKind::teamID) {
            if (app.teamID.isEmpty())
                continue;
            item.insert("RuleValue", app.teamID);
        } else {
            item.insert("RuleValue", app.bundleID);
            if (rule.constrainToTeam && !app.teamID.isEmpty())
                item.insert("TeamIdentifier", app.teamID);
        }
        rules.append(item);
    }
    for (const ManualLoginRule& manual : manualRules) {
        if (manual.value.isEmpty())
            continue;
        ConfigDict item{{"RuleType", rawValue(manual.kind)}, {"RuleValue", manual.value}};
        if (!manual.comment.isEmpty())
            item.insert("Comment", manual.comment);
        rules.append(item);
    }
    if (rules.isEmpty())
        return std::nullopt;
    return BuiltPayload{"Managed Login Items", "com.apple.servicemanagement", "loginitems",
                        ConfigDict{{"Rules", rules}}};
}

std::optional<PayloadBuilderState::BuiltPayload> PayloadBuilderState::builtNotifications() const {
    if (apps.isEmpty())
        return std::nullopt;
    ConfigArray entries;
    for (const AppEntry& app : apps) {
        const NotifSettings s = notif.value(app.id);
        entries.append(ConfigDict{
            {"BundleIdentifier", app.bundleID},
            {"NotificationsEnabled", s.enabled},
            {"ShowInNotificationCenter", s.center},
            {"ShowInLockScreen", s.lockScreen},
            {"AlertType", s.alertType},
            {"BadgesEnabled", s.badges},
            {"SoundsEnabled", s.sounds},
        });
    }
    return BuiltPayload{"Notification Settings", "com.apple.notificationsettings", "notifications",
                        ConfigDict{{"NotificationSettings", entries}}};
}

std::optional<QVariantMap> PayloadBuilderState::privacyPayload() const {
    QList<DDM::PrivacyEntry> entries;
    for (const AppEntry& app : apps) {
        if (!app.codeRequirement || !privacy.contains(app.id))
            continue;
        entries.append(
            {app.bundleID + QStringLiteral(" {") + *app.codeRequirement + u'}', privacy.value(app.id)});
    }
    return DDM::privacyPayload(entries, justification);
}

QList<QVariantMap> PayloadBuilderState::declarations() const {
    QList<QVariantMap> list;
    const auto privacyContent = kind == Kind::pppc ? privacyPayload() : std::nullopt;
    if (privacyContent)
        list.append(DDM::declaration(appSettingsType,
                                     DDM::stableIdentifier("brisvale.toolkit.app.settings.privacy"),
                                     *privacyContent));
    if (const auto payload = built()) {
        if (const auto legacy =
                DDM::legacy(legacyURL, QStringLiteral("brisvale.toolkit.legacy.") + payload->slug))
            list.append(*legacy);
    }
    if (list.isEmpty())
        return {};
    list.prepend(DDM::activation(list, QStringLiteral("brisvale.toolkit.") + PayloadBuilder::rawValue(kind)));
    return list;
}

QVariantList PayloadBuilderState::blueprintComponents() const {
    QVariantList components;
    if (const auto payload = built())
        components.append(BlueprintBody::profileComponent(payload->name, payload->type, payload->content));
    if (kind == Kind::pppc && format == OutputFormat::declaration) {
        if (const auto content = privacyPayload())
            components.append(BlueprintBody::declarationsComponent({{appSettingsType, "USER", *content}}));
    }
    return components;
}

QString PayloadBuilderState::fileName(const QDate& today) const {
    QString word;
    switch (kind) {
    case Kind::pppc:
        word = QStringLiteral("PPPC");
        break;
    case Kind::loginItems:
        word = QStringLiteral("LoginItems");
        break;
    case Kind::notifications:
        word = QStringLiteral("Notifications");
        break;
    }
    const QString date = today.toString(QStringLiteral("yyyy-MM-dd"));
    if (format == OutputFormat::profile)
        return word + u'-' + date + QStringLiteral(".mobileconfig");
    return word + QStringLiteral("-declarations-") + date + QStringLiteral(".json");
}

QString PayloadBuilderState::fileName() const {
    return fileName(Clock::now().toLocalTime().date());
}

QString PayloadBuilderState::declarationHint() const {
    if (apps.isEmpty())
        return QStringLiteral("Add an app first.");
    bool anyPermission = false;
    for (const auto& values : privacy) {
        for (const QString& value : values) {
            if (value != QLatin1String("None"))
                anyPermission = true;
        }
    }
    if (kind == Kind::pppc) {
        if (anyPermission && justification.trimmed().isEmpty())
            return QStringLiteral("Enter why your organization needs this. Apple requires it, and the user "
                                  "sees it in the prompt.");
        if (!anyPermission && legacyURL.isEmpty())
            return QStringLiteral(
                "Set at least one permission to Allow, or enter an https URL to wrap the profile.");
    }
    if (!legacyURL.isEmpty() && !legacyURL.toLower().startsWith(QLatin1String("https://")))
        return QStringLiteral("The profile URL has to start with https://");
    if (kind == Kind::pppc)
        return QStringLiteral("Nothing to output yet.");
    return QStringLiteral("Enter the https URL where the .mobileconfig is hosted.");
}
