#include "app/SettingsView.h"

#include "app/GeneralSettingsTab.h"
#include "jamf_settings/JamfProSettingsTab.h"
#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QIcon>

namespace {

QIcon symbolIcon(const QString& name, bool dark) {
    return QIcon(Symbols::pixmap(name, 16, Tokens::secondaryText(dark), 2.0));
}

} // namespace

SettingsView::SettingsView(JamfProConnections& connections, QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("settings.tabs"));
    setFixedSize(fixedSize);
    setDocumentMode(true);
    const bool dark = Tokens::isDark();
    addTab(new GeneralSettingsTab(this), symbolIcon(QStringLiteral("gear"), dark), QStringLiteral("General"));
    addTab(new JamfProSettingsTab(connections, this), symbolIcon(QStringLiteral("server.rack"), dark),
           QStringLiteral("Jamf Pro"));
}
