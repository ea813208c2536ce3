#include "IconPickerTab.h"

#include "IconServiceHosts.h"

namespace IconPickerTabs {

QString title(IconPickerTab tab) {
    switch (tab) {
    case IconPickerTab::symbol:
        return QStringLiteral("Symbol");
    case IconPickerTab::app:
        return QStringLiteral("App");
    case IconPickerTab::url:
        return QStringLiteral("URL");
    case IconPickerTab::file:
        return QStringLiteral("File");
    case IconPickerTab::color:
        return QStringLiteral("Color");
    case IconPickerTab::jamf:
        return QStringLiteral("Jamf Pro");
    }
    return {};
}

std::optional<IconPickerTab> fromTitle(const QString& text) {
    for (IconPickerTab tab : allCases()) {
        if (title(tab) == text)
            return tab;
    }
    return std::nullopt;
}

const QList<IconPickerTab>& allCases() {
    static const QList<IconPickerTab> tabs{IconPickerTab::symbol, IconPickerTab::app,   IconPickerTab::url,
                                           IconPickerTab::file,   IconPickerTab::color, IconPickerTab::jamf};
    return tabs;
}

std::optional<IconPickerTab> detect(const QString& text) {
    if (text.startsWith(QLatin1String("symbol:")))
        return IconPickerTab::symbol;
    // An empty host setting would be "contained" in every text.
    for (const QString& host : {IconServiceHosts::jamfIcons(), IconServiceHosts::appInstallers()}) {
        if (!host.isEmpty() && text.contains(host))
            return IconPickerTab::jamf;
    }
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https://")))
        return IconPickerTab::url;
    if (text.endsWith(QLatin1String(".app")))
        return IconPickerTab::app;
    if (text.startsWith(QLatin1Char('#')))
        return IconPickerTab::color;
    if (text.startsWith(QLatin1Char('/')))
        return IconPickerTab::file;
    return std::nullopt;
}

} // namespace IconPickerTabs
