#include "catalog_io/Preflight.h"
#include "catalog_io/PreflightCheck.h"

#include "model/StepKind.h"

#include <QSet>

// The checks of a Setup Checklist configuration and of each of its steps.
namespace Preflight {

using namespace Check;

namespace {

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

} // namespace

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

} // namespace Preflight
