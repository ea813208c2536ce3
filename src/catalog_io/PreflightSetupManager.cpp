#include "catalog_io/Preflight.h"
#include "catalog_io/PreflightCheck.h"

#include "model/TextTrim.h"

// The checks of a Setup Manager configuration and of each of its enrollment actions.
namespace Preflight {

namespace Check {

void checkAction(const ConfigDict& action, ActionKind kind, int i, MDMTarget target,
                 const InstallomatorCatalog& catalog, QList<PreflightIssue>& out) {
    Issues issues(out, Domain::setupManager, i);
    const ConfigValue* labelValue = action.find(QStringLiteral("label"));
    const QString label =
        labelValue ? trimmedSpacesAndTabs(labelValue->displayString().value_or(QString())) : QString();
    const auto qname = [&] {
        return quoted(label.isEmpty() ? QStringLiteral("Action %1").arg(i + 1) : label);
    };
    const auto displayName = [&] { return label.isEmpty() ? shortTitle(kind) : label; };

    if (label.isEmpty() && kind != ActionKind::recon)
        issues.error(QStringLiteral("Action %1 (%2) is missing a label.").arg(i + 1).arg(shortTitle(kind)));
    if (kind == ActionKind::unknown)
        issues.error(
            qname() +
            QStringLiteral(" has no recognized action key (shell, policy, installomator, watchPath, wait, "
                           "waitForUserEntry, recon)."));
    if (target == MDMTarget::jamfSchool && jamfProOnly(kind))
        issues.error(QStringLiteral("%1 uses a Jamf Pro-only action (%2) — not supported by Jamf School.")
                         .arg(quoted(displayName()), shortTitle(kind)));

    switch (kind) {
    case ActionKind::installomator: {
        const QString value = textOf(action, QStringLiteral("installomator"));
        if (!value.isEmpty() && !catalog.labels().isEmpty() && !catalog.labelSet().contains(value))
            issues.error(
                QStringLiteral("%1: %2 is not a known Installomator label.").arg(qname(), quoted(value)));
        break;
    }
    case ActionKind::watchPath:
        if (const auto t = wholeSeconds(action.find(QStringLiteral("timeout"))); t && *t != 0 && *t < 120)
            issues.warn(QStringLiteral(
                            "%1: watchPath timeout of %2s is tight — App Store installs can be slow during "
                            "enrollment.")
                            .arg(qname(), QString::number(*t)));
        break;
    case ActionKind::wait:
        if (const auto t = wholeSeconds(action.find(QStringLiteral("wait"))); t && *t > 300)
            issues.warn(QStringLiteral("%1: waiting %2s is a long time to stare at a progress bar.")
                            .arg(qname(), QString::number(*t)));
        break;
    case ActionKind::shell: {
        const QString shell = textOf(action, QStringLiteral("shell"));
        if (!shell.isEmpty() && !shell.startsWith(QLatin1Char('/')))
            issues.error(qname() + QStringLiteral(": shell needs an absolute path (e.g. /usr/bin/say)."));
        break;
    }
    default:
        break;
    }

    const QString icon = textOf(action, QStringLiteral("icon"));
    if (icon.startsWith(QLatin1Char('#')) && !NamedColors::isValidHexOrNamed(icon))
        issues.warn(QStringLiteral("%1: icon color %2 is not a valid hex or ##named color.")
                        .arg(qname(), quoted(icon)));
    if (const auto tile = colorString(action.value(QStringLiteral("tileColor"))); rejectedColor(tile))
        issues.warn(QStringLiteral("%1: tileColor %2 is not valid.").arg(qname(), quoted(*tile)));
    out.append(localizedWithoutEnglish(action, Domain::setupManager, i));
}

QList<PreflightIssue> validateSetupManagerWith(const ConfigDict& config, MDMTarget target,
                                               const CheckEachAction& checkEach) {
    QList<PreflightIssue> out;
    Issues issues(out, Domain::setupManager);
    const ConfigValue* list = config.find(QStringLiteral("enrollmentActions"));
    const ConfigArray* elements = list ? list->asArray() : nullptr;

    int actions = 0;
    qsizetype firstWatchPath = -1;
    qsizetype lastInstallomator = -1;
    bool anyUserEntryAction = false;
    for (qsizetype e = 0; elements && e < elements->size(); ++e) {
        const ConfigValue& element = elements->at(e);
        const ConfigDict* action = element.asDict();
        if (!action)
            continue;
        const int i = actions++;
        const ActionKind kind = checkEach(element, *action, i, out);
        if (kind == ActionKind::watchPath && firstWatchPath < 0)
            firstWatchPath = i;
        if (kind == ActionKind::installomator)
            lastInstallomator = i;
        anyUserEntryAction = anyUserEntryAction || kind == ActionKind::waitForUserEntry;
    }
    if (actions == 0)
        issues.error(QStringLiteral("No enrollment actions — the profile does nothing."));
    if (firstWatchPath >= 0 && firstWatchPath < lastInstallomator)
        issues.warn(QStringLiteral(
            "watchPath actions work best at the end of the list — install order of App Store / "
            "App Installer apps is unpredictable."));

    if (const auto accent = colorString(config.value(QStringLiteral("accentColor"))); rejectedColor(accent))
        issues.warn(
            QStringLiteral("accentColor %1 is not a valid hex or ##named color.").arg(quoted(*accent)));
    if (const auto tile = colorString(config.value(QStringLiteral("tileColor"))); rejectedColor(tile))
        issues.warn(QStringLiteral("tileColor %1 is not valid.").arg(quoted(*tile)));

    if (const ConfigValue* userEntry = config.find(QStringLiteral("userEntry"));
        userEntry && userEntry->isDict()) {
        for (const auto& field : userEntry->dict()) {
            const ConfigDict* spec = field.value.asDict();
            if (field.key == QLatin1String("showForUserIDs") || !spec)
                continue;
            if (!spec->contains(QStringLiteral("default")) &&
                !spec->contains(QStringLiteral("placeholder")) && !spec->contains(QStringLiteral("options")))
                issues.warn(QStringLiteral("User entry field %1 has no default, placeholder, or options.")
                                .arg(quoted(field.key)));
        }
        if (actions > 0 && !anyUserEntryAction)
            issues.info(QStringLiteral(
                "User entry is submitted after all actions finish. Add a \"Submit User Entry\" "
                "action for two-phase workflows."));
    }

    if (isString(config, QStringLiteral("finalAction"), QStringLiteral("none")))
        issues.warn(QStringLiteral(
            "finalAction 'none' can leave users stuck — make sure a finishedScript restarts or "
            "quits Setup Manager."));
    if (const ConfigValue* countdown = config.find(QStringLiteral("finalCountdown"));
        countdown && !countdown->intValue())
        issues.error(QStringLiteral("finalCountdown must be an integer (watch the plist type)."));

    if (const ConfigValue* computerID = config.find(QStringLiteral("computerID"));
        computerID && computerID->isString()) {
        if (target == MDMTarget::jamfSchool && computerID->string() == QLatin1String("$JSSID"))
            issues.warn(QStringLiteral("computerID for Jamf School should be %udid%, not $JSSID."));
        if (target == MDMTarget::jamfPro && computerID->string() == QLatin1String("%udid%"))
            issues.warn(QStringLiteral("computerID for Jamf Pro should be $JSSID."));
    }

    // The property-list writer escapes "&" itself; a URL typed with "&amp;"
    // would reach the tool with a literal "&amp;" in its query.
    for (const QString& path : {QStringLiteral("webhooks.started"), QStringLiteral("webhooks.finished")}) {
        const std::optional<ConfigValue> hooks = config.path(path);
        if (!hooks || !hooks->isArray())
            continue;
        for (const ConfigDict* hook : dictElements(&*hooks)) {
            if (textOf(*hook, QStringLiteral("url")).contains(QLatin1String("&amp;")))
                issues.warn(QStringLiteral(
                    "Webhook URL contains &amp; — type a plain & instead; the exported profile "
                    "escapes it for you."));
        }
    }

    if (config.contains(QStringLiteral("jssID")))
        issues.warn(QStringLiteral("`jssID` is deprecated; use computerID."));
    if (config.contains(QStringLiteral("userID")))
        issues.warn(QStringLiteral("`userID` is deprecated; use enrollmentUserID."));
    out.append(localizedWithoutEnglish(config, Domain::setupManager, std::nullopt));
    return out;
}

} // namespace Check

using namespace Check;

QList<PreflightIssue> validateSetupManager(const ConfigDict& config, MDMTarget target,
                                           const InstallomatorCatalog& installomator) {
    return validateSetupManagerWith(
        config, target, [&](const ConfigValue&, const ConfigDict& action, int i, QList<PreflightIssue>& out) {
            const ActionKind kind = detectActionKind(action);
            checkAction(action, kind, i, target, installomator, out);
            return kind;
        });
}

} // namespace Preflight
