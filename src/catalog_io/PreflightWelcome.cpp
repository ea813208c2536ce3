#include "catalog_io/Preflight.h"
#include "catalog_io/PreflightCheck.h"

// The checks of the welcome window's configuration, run with the checklist's.
namespace Preflight::Check {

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

} // namespace Preflight::Check
