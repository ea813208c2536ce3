#include "catalog_io/Preflight.h"

#include "catalog_io/BrandingPackageBuilder.h"
#include "catalog_io/ExportPlanner.h"
#include "model/ActionKind.h"
#include "model/NamedColors.h"
#include "model/PlistCodec.h"
#include "model/ProjectModel.h"
#include "model/StepKind.h"
#include "model/TextTrim.h"

#include <cmath>

namespace Preflight {

namespace {

using Level = PreflightIssue::Level;

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The dictionary elements of a list value, as the item index counts them. They
// point into `list`, which outlives the checks run over them.
QList<const ConfigDict*> dictElements(const ConfigValue* list) {
    QList<const ConfigDict*> out;
    if (!list || !list->isArray())
        return out;
    out.reserve(list->array().size());
    for (const ConfigValue& element : list->array()) {
        if (const ConfigDict* dict = element.asDict())
            out.append(dict);
    }
    return out;
}

// Integers as they are, finite reals toward zero; anything else is no number.
std::optional<qint64> wholeSeconds(const ConfigValue* value) {
    if (!value)
        return std::nullopt;
    if (const qint64* i = value->asInt())
        return *i;
    if (const double* r = value->asReal()) {
        if (!std::isfinite(*r))
            return std::nullopt;
        return realToInt(*r);
    }
    return std::nullopt;
}

QString textOf(const ConfigDict& dict, const QString& key) {
    const ConfigValue* value = dict.find(key);
    return value && value->isString() ? value->string() : QString();
}

bool isString(const ConfigDict& dict, const QString& key, const QString& expected) {
    const ConfigValue* value = dict.find(key);
    return value && value->isString() && value->string() == expected;
}

bool rejectedColor(const std::optional<QString>& color) {
    return color && !NamedColors::isValidHexOrNamed(color);
}

class Issues {
public:
    Issues(QList<PreflightIssue>& out, Domain domain, std::optional<int> index = std::nullopt)
        : m_out(out), m_domain(domain), m_index(index) {}
    void add(Level level, const QString& message) {
        m_out.append({PreflightIssue::newId(), level, message, m_domain, m_index});
    }
    void error(const QString& message) { add(Level::error, message); }
    void warn(const QString& message) { add(Level::warn, message); }
    void info(const QString& message) { add(Level::info, message); }

private:
    QList<PreflightIssue>& m_out;
    Domain m_domain;
    std::optional<int> m_index;
};

// Runs on every change of the project (the toolbar's summary), so the texts an
// issue needs are made only once there is an issue to tell.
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
                            .arg(qname())
                            .arg(*t));
        break;
    case ActionKind::wait:
        if (const auto t = wholeSeconds(action.find(QStringLiteral("wait"))); t && *t > 300)
            issues.warn(QStringLiteral("%1: waiting %2s is a long time to stare at a progress bar.")
                            .arg(qname())
                            .arg(*t));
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

const QStringList& scriptKeys() {
    static const QStringList keys{"prepareScript", "activateScript", "buttonScript", "updateStatusScript",
                                  "willContinueScript"};
    return keys;
}

void checkStepKind(StepKind kind, const ConfigDict& step, const QString& qlabel, const QString& position,
                   Issues& issues) {
    const bool focus = position == QLatin1String("focus");
    auto truthy = [&](const char* key) { return isTruthy(step.value(QString::fromLatin1(key))); };
    auto list = [&](const char* key) {
        const ConfigValue* value = step.find(QString::fromLatin1(key));
        return value ? value->stringList() : QStringList();
    };
    switch (kind) {
    case StepKind::agreement:
        if (!truthy("document"))
            issues.error(qlabel + QStringLiteral(": agreement needs a document path."));
        break;
    case StepKind::open:
        if (!truthy("item"))
            issues.error(qlabel + QStringLiteral(": open needs an item (path, URL or bundle id)."));
        if (focus)
            issues.warn(qlabel +
                        QStringLiteral(": focus will cover the app you are asking the user to open."));
        break;
    case StepKind::defaultApp: {
        const QStringList schemes = list("urlScheme");
        const QStringList types = list("uniformTypeIdentifier");
        if (list("bundle-id").isEmpty())
            issues.error(qlabel + QStringLiteral(": defaultApp needs at least one bundle-id."));
        if (schemes.isEmpty() && types.isEmpty())
            issues.error(qlabel + QStringLiteral(": defaultApp needs a urlScheme or uniformTypeIdentifier."));
        if (focus && ((!schemes.isEmpty() && schemes.first() == QLatin1String("http")) || !types.isEmpty()))
            issues.info(
                qlabel +
                QStringLiteral(": focus is ignored here because macOS shows a confirmation dialog — center "
                               "will be used."));
        break;
    }
    case StepKind::screensharing:
        if (list("bundle-id").isEmpty())
            issues.error(qlabel + QStringLiteral(": screensharing needs at least one bundle-id."));
        if (focus)
            issues.info(
                qlabel +
                QStringLiteral(": focus is ignored for screensharing — center will be used. left/right works "
                               "best."));
        break;
    case StepKind::dock:
        if (list("dockItems").isEmpty())
            issues.warn(qlabel + QStringLiteral(": dock step has no dockItems."));
        for (const QString& action : list("dockAction")) {
            if (action != QLatin1String("keep") && action != QLatin1String("add") &&
                action != QLatin1String("replace"))
                issues.error(QStringLiteral("%1: dockAction %2 must be keep, add or replace.")
                                 .arg(qlabel, quoted(action)));
        }
        break;
    case StepKind::script: {
        bool anyScript = false;
        for (const QString& key : scriptKeys())
            anyScript = anyScript || isTruthy(step.value(key));
        if (!anyScript && !truthy("item"))
            issues.warn(qlabel +
                        QStringLiteral(": script step has no scripts and no item — it will do nothing."));
        if (focus)
            issues.warn(qlabel + QStringLiteral(": focus will cover any app the script opens."));
        break;
    }
    case StepKind::message:
    case StepKind::wallpaper:
        break;
    }
}

void checkStep(const ConfigDict& step, int i, QSet<QString>& seenIdentifiers, QList<PreflightIssue>& out) {
    Issues issues(out, Domain::setupChecklist, i);
    const ConfigValue* titleValue = step.find(QStringLiteral("title"));
    const QString title = titleValue ? titleValue->displayString().value_or(QString()) : QString();
    const QString identifier = textOf(step, QStringLiteral("identifier"));
    const QString label = !title.isEmpty()        ? title
                          : !identifier.isEmpty() ? identifier
                                                  : QStringLiteral("Step %1").arg(i + 1);
    const QString qlabel = quoted(label);
    const QString kindText = textOf(step, QStringLiteral("kind"));
    const std::optional<StepKind> kind = stepKindFromRaw(kindText);
    const QString position = textOf(step, QStringLiteral("windowPosition"));

    if (kindText == QLatin1String("browser")) {
        issues.error(QStringLiteral("browser steps were removed in Setup Checklist 0.4 — use a defaultApp "
                                    "step with urlScheme http."));
    } else if (!kind) {
        QStringList kinds;
        for (StepKind k : allStepKinds())
            kinds << rawValue(k);
        issues.error(QStringLiteral("%1: kind %2 is not one of %3.")
                         .arg(qlabel, quoted(kindText), kinds.join(QStringLiteral(", "))));
    }

    if (!identifier.isEmpty()) {
        if (seenIdentifiers.contains(identifier))
            issues.error(QStringLiteral("Duplicate identifier %1 — only the first step will be used.")
                             .arg(quoted(identifier)));
        else
            seenIdentifiers.insert(identifier);
    } else {
        issues.error(qlabel + QStringLiteral(": identifier is required."));
    }

    static const QStringList positions{"center", "left", "right", "focus"};
    if (!position.isEmpty() && !positions.contains(position))
        issues.error(qlabel + QStringLiteral(": windowPosition must be center, left, right or focus."));

    if (kind)
        checkStepKind(*kind, step, qlabel, position, issues);

    if (isTruthy(step.value(QStringLiteral("movie"))) && isTruthy(step.value(QStringLiteral("image"))))
        issues.info(qlabel + QStringLiteral(": image takes precedence over movie."));
    if (const auto color = colorString(step.value(QStringLiteral("iconColor"))); rejectedColor(color))
        issues.warn(QStringLiteral("%1: iconColor %2 is not valid.").arg(qlabel, quoted(*color)));
    if (step.contains(QStringLiteral("actionButtonLabel")) ||
        step.contains(QStringLiteral("actionButtonScript")))
        issues.warn(qlabel + QStringLiteral(
                                 ": actionButtonLabel and actionButtonScript were renamed to buttonLabel and "
                                 "buttonScript in Setup Checklist 0.4."));
    out.append(localizedWithoutEnglish(step, Domain::setupChecklist, i));
}

void checkWelcome(const ConfigDict& welcome, QList<PreflightIssue>& out) {
    Issues issues(out, Domain::welcome);
    if (const ConfigValue* size = welcome.find(QStringLiteral("titleFontSize")); size && !size->intValue())
        issues.error(QStringLiteral("Welcome: titleFontSize must be an integer."));
    if (const auto color = colorString(welcome.value(QStringLiteral("titleColor"))); rejectedColor(color))
        issues.warn(QStringLiteral("Welcome: titleColor %1 is not valid.").arg(quoted(*color)));
    if (const auto color = colorString(welcome.value(QStringLiteral("buttonColor"))); rejectedColor(color))
        issues.warn(QStringLiteral("Welcome: buttonColor %1 is not valid.").arg(quoted(*color)));
    const ConfigValue* show = welcome.find(QStringLiteral("showWelcome"));
    if (show && show->isBool() && !*show->asBool() &&
        isString(welcome, QStringLiteral("openWhenFinished"), QString()))
        issues.warn(QStringLiteral(
            "Welcome is skipped and openWhenFinished is empty — nothing will launch at login."));
    out.append(localizedWithoutEnglish(welcome, Domain::welcome, std::nullopt));
}

} // namespace

QList<PreflightIssue> run(MDMTarget target, const ConfigDict& setupManager, const ConfigDict& setupChecklist,
                          const ConfigDict& welcome, const InstallomatorCatalog& installomator) {
    QList<PreflightIssue> issues;
    if (!setupManager.isEmpty())
        issues.append(validateSetupManager(setupManager, target, installomator));
    if (!setupChecklist.isEmpty() || !welcome.isEmpty())
        issues.append(validateChecklist(setupChecklist,
                                        welcome.isEmpty() ? std::nullopt : std::optional(welcome), target));
    issues.append(localAssetIssues(setupManager, setupChecklist, welcome));
    return issues;
}

QList<PreflightIssue> run(const ProjectModel& model, const InstallomatorCatalog& installomator) {
    QList<PreflightIssue> issues =
        run(model.target(), model.setupManager(), model.setupChecklist(), model.welcome(), installomator);
    issues.append(metadataIssues(model));
    return issues;
}

QList<PreflightIssue> metadataIssues(const ProjectModel& model) {
    // The profile fields go into every .mobileconfig, so a character a property
    // list cannot carry blocks the export of each domain that has a configuration.
    QList<Domain> affected;
    for (Domain domain : allDomains())
        if (!model.configuration(domain).isEmpty())
            affected.append(domain);
    if (affected.isEmpty())
        affected = allDomains();
    QList<PreflightIssue> issues;
    for (const PlistCodec::UnwritableText& bad : ExportPlanner::unwritableMetadata(model.metadata())) {
        for (Domain domain : affected) {
            PreflightIssue issue;
            issue.level = PreflightIssue::Level::error;
            issue.message = bad.message();
            issue.domain = domain;
            issues.append(issue);
        }
    }
    return issues;
}

Counts count(const QList<PreflightIssue>& issues) {
    Counts counts;
    for (const PreflightIssue& issue : issues) {
        switch (issue.level) {
        case Level::error:
            ++counts.errors;
            break;
        case Level::warn:
            ++counts.warnings;
            break;
        case Level::info:
            ++counts.notes;
            break;
        }
    }
    return counts;
}

QString summary(const Counts& counts) {
    if (counts == Counts())
        return QStringLiteral("No issues found");
    return QStringLiteral("%1 errors · %2 warnings · %3 notes")
        .arg(counts.errors)
        .arg(counts.warnings)
        .arg(counts.notes);
}

QString summary(const QList<PreflightIssue>& issues) {
    return summary(count(issues));
}

namespace {

// The Setup Manager checks, with each action checked by `checkEach(element,
// action, index, out)`, which gives the action's kind.
template <typename CheckEach>
QList<PreflightIssue> validateSetupManagerWith(const ConfigDict& config, MDMTarget target,
                                               const CheckEach& checkEach) {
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

} // namespace

QList<PreflightIssue> validateSetupManager(const ConfigDict& config, MDMTarget target,
                                           const InstallomatorCatalog& installomator) {
    return validateSetupManagerWith(
        config, target, [&](const ConfigValue&, const ConfigDict& action, int i, QList<PreflightIssue>& out) {
            const ActionKind kind = detectActionKind(action);
            checkAction(action, kind, i, target, installomator, out);
            return kind;
        });
}

QList<PreflightIssue> validateChecklist(const ConfigDict& checklist, const std::optional<ConfigDict>& welcome,
                                        MDMTarget target) {
    QList<PreflightIssue> out;
    Issues issues(out, Domain::setupChecklist);
    const QList<const ConfigDict*> steps = dictElements(checklist.find(QStringLiteral("steps")));
    if (steps.isEmpty())
        issues.error(QStringLiteral("Checklist has no steps."));
    QSet<QString> seenIdentifiers;
    for (int i = 0; i < steps.size(); ++i)
        checkStep(*steps[i], i, seenIdentifiers, out);

    if (const auto accent = colorString(checklist.value(QStringLiteral("accentColor")));
        rejectedColor(accent))
        issues.warn(QStringLiteral("accentColor %1 is not valid.").arg(quoted(*accent)));
    for (const ConfigDict* step : steps) {
        const QString kind = textOf(*step, QStringLiteral("kind"));
        if (kind == rawValue(StepKind::screensharing) || kind == rawValue(StepKind::script)) {
            issues.info(QStringLiteral(
                "screensharing (macOS 26 and earlier) and most script steps need Full Disk Access "
                "— export the \"Setup Checklist PPPC + Login Items\" profile from Preflight & "
                "Export and deploy it with the checklist."));
            break;
        }
    }
    if (target == MDMTarget::jamfSchool)
        issues.info(
            QStringLiteral("Jamf School: enable Jamf School Scripting or Setup Checklist will not run."));
    out.append(localizedWithoutEnglish(checklist, Domain::setupChecklist, std::nullopt));
    if (welcome)
        checkWelcome(*welcome, out);
    return out;
}

QList<PreflightIssue> localAssetIssues(const ConfigDict& setupManager, const ConfigDict& setupChecklist,
                                       const ConfigDict& welcome) {
    const QList<LocalAssetReference> refs =
        BrandingPackageBuilder::references(setupManager, setupChecklist, welcome);
    if (refs.isEmpty())
        return {};
    QStringList shown;
    for (qsizetype i = 0; i < refs.size() && i < 3; ++i)
        shown << refs[i].targetPath;
    QString message =
        refs.size() == 1 ? QStringLiteral("1 file is") : QStringLiteral("%1 files are").arg(refs.size());
    message += QStringLiteral(" referenced by a local path (") + shown.join(QStringLiteral(", "));
    if (refs.size() > 3)
        message += QStringLiteral(" and %1 more").arg(refs.size() - 3);
    message += QStringLiteral(
        "). Ship them in a branding package installed before Setup Manager or Setup Checklist: "
        "Preflight & Export > Branding PKG…");
    return {{PreflightIssue::newId(), Level::info, message, refs.first().domain, std::nullopt}};
}

std::optional<QString> colorString(const std::optional<ConfigValue>& value) {
    if (!value)
        return std::nullopt;
    if (const QString* text = value->asString())
        return text->isEmpty() ? std::nullopt : std::optional(*text);
    const ConfigDict* dict = value->asDict();
    if (!dict || dict->isEmpty())
        return std::nullopt;
    const ConfigValue* chosen = nullptr;
    if (const ConfigValue* light = dict->find(QStringLiteral("light")); light && light->isString())
        chosen = light;
    else if (const ConfigValue* dark = dict->find(QStringLiteral("dark")); dark && dark->isString())
        chosen = dark;
    if (!chosen || chosen->string().isEmpty())
        return std::nullopt;
    return chosen->string();
}

bool isTruthy(const std::optional<ConfigValue>& value) {
    if (!value)
        return false;
    switch (value->kind()) {
    case ConfigValue::Kind::string:
        return !value->string().isEmpty();
    case ConfigValue::Kind::boolean:
        return *value->asBool();
    case ConfigValue::Kind::integer:
        return *value->asInt() != 0;
    case ConfigValue::Kind::real:
        return *value->asReal() != 0.0;
    default:
        return true;
    }
}

QList<PreflightIssue> localizedWithoutEnglish(const ConfigDict& dict, Domain domain,
                                              std::optional<int> index) {
    QList<PreflightIssue> out;
    for (const auto& entry : dict) {
        if (entry.value.isLocalizedDict() && !entry.value.dict().contains(QStringLiteral("en")))
            out.append({PreflightIssue::newId(), Level::warn,
                        entry.key + QStringLiteral(" is localized but has no en fallback."), domain, index});
    }
    return out;
}

Counts counts(const ProjectModel& model, KeptFindings& kept, const InstallomatorCatalog& installomator) {
    const MDMTarget target = model.target();
    // Counts made for another target or catalogue are wrong.
    if (kept.m_target != target || kept.m_catalog != &installomator ||
        kept.m_labels.constData() != installomator.labels().constData() ||
        kept.m_labels.size() != installomator.labels().size()) {
        kept.m_actions.clear();
        kept.m_target = target;
        kept.m_catalog = &installomator;
        kept.m_labels = installomator.labels();
    }
    const quint64 generation = ++kept.m_generation;

    Counts actions;
    bool actionReferencesFile = false;
    qsizetype listed = 0;
    QList<PreflightIssue> issues;
    const ConfigDict& setupManager = model.setupManager();
    if (!setupManager.isEmpty()) {
        issues = validateSetupManagerWith(
            setupManager, target,
            [&](const ConfigValue& element, const ConfigDict& action, int i, QList<PreflightIssue>&) {
                ++listed;
                KeptFindings::Action& found = kept.m_actions[&action];
                if (found.used == 0) {
                    QList<PreflightIssue> own;
                    found.source = element;
                    found.kind = detectActionKind(action);
                    checkAction(action, found.kind, i, target, installomator, own);
                    found.counts = count(own);
                    found.referencesFile =
                        BrandingPackageBuilder::itemReferencesAny(Domain::setupManager, action);
                }
                found.used = generation;
                actions.errors += found.counts.errors;
                actions.warnings += found.counts.warnings;
                actions.notes += found.counts.notes;
                actionReferencesFile = actionReferencesFile || found.referencesFile;
                return found.kind;
            });
    }
    if (kept.m_actions.size() > listed)
        kept.m_actions.removeIf(
            [&](decltype(kept.m_actions)::iterator entry) { return entry->used != generation; });

    const ConfigDict& setupChecklist = model.setupChecklist();
    const ConfigDict& welcome = model.welcome();
    if (!setupChecklist.isEmpty() || !welcome.isEmpty())
        issues.append(validateChecklist(setupChecklist,
                                        welcome.isEmpty() ? std::nullopt : std::optional(welcome), target));
    // The one note about local files needs only whether there is any; the
    // actions have said for themselves.
    if (actionReferencesFile) {
        issues.append({QUuid(), Level::info, QString(), Domain::setupManager, std::nullopt});
    } else {
        ConfigDict topLevel = setupManager;
        topLevel.remove(QStringLiteral("enrollmentActions"));
        issues.append(localAssetIssues(topLevel, setupChecklist, welcome));
    }
    issues.append(metadataIssues(model));

    Counts total = count(issues);
    total.errors += actions.errors;
    total.warnings += actions.warnings;
    total.notes += actions.notes;
    return total;
}

} // namespace Preflight
