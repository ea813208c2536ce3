#include "InstallomatorPick.h"

#include "catalog_io/InstallomatorCatalog.h"
#include "catalog_io/InstallomatorIconMatcher.h"
#include "model/ActionKind.h"

namespace InstallomatorPick {

namespace {
const QString kInstallomator = QStringLiteral("installomator");
const QString kLabel = QStringLiteral("label");
const QString kIcon = QStringLiteral("icon");
} // namespace

ConfigDict withAppInstallersIcon(ConfigDict action, const InstallomatorLabel& label, const Titles& titles) {
    if (!titles)
        return action;
    const InstallomatorIconMatcher::Index index = InstallomatorIconMatcher::index(*titles);
    if (const auto title = InstallomatorIconMatcher::match(label.label, label.name, index))
        action.set(kIcon, ConfigValue(title->iconURL));
    return action;
}

ConfigDict picked(const ConfigDict& action, const InstallomatorLabel& label, const Titles& titles) {
    ConfigDict d = action;
    d.set(kInstallomator, ConfigValue(label.label));

    const ConfigDict blank = blankAction(ActionKind::installomator);
    const QString blankLabel = blank.value(kLabel).value_or(ConfigValue()).string();
    const ConfigValue* current = d.find(kLabel);
    const QString shown = current ? current->displayString().value_or(QString()) : QString();
    if (shown.isEmpty() || shown == blankLabel)
        d.set(kLabel, ConfigValue(label.name));

    const ConfigValue* icon = d.find(kIcon);
    const QString iconText = icon && icon->isString() ? icon->string() : QString();
    if (iconText.isEmpty() || iconText == QLatin1String("symbol:arrow.down.circle")) {
        const ConfigDict suggested =
            withAppInstallersIcon(InstallomatorCatalog::actionDict(label.label), label, titles);
        if (const auto chosen = suggested.value(kIcon))
            d.set(kIcon, chosen);
    }
    return d;
}

} // namespace InstallomatorPick
