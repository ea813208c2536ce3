#include "ActiveServerBadge.h"

#include "look/Dot.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

ActiveServerBadge::ActiveServerBadge(JamfProConnections& store, QWidget* parent)
    : QWidget(parent), m_store(store) {
    setObjectName(QStringLiteral("activeServer.badge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_dot = new Dot(Tokens::warning(), 8, this);
    m_dot->setObjectName(QStringLiteral("activeServer.dot"));
    m_label =
        new ToneLabel({}, Tokens::system(13, QFont::DemiBold), ToneLabel::fixed(Tokens::warning()), this);
    m_label->setObjectName(QStringLiteral("activeServer.label"));
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_switch = new QToolButton(this);
    m_switch->setObjectName(QStringLiteral("activeServer.switch"));
    m_switch->setToolTip(QStringLiteral("Switch to another saved Jamf Pro server."));
    m_switch->setAutoRaise(true);
    m_switch->setPopupMode(QToolButton::InstantPopup);
    m_switch->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_switch->setMenu(new QMenu(m_switch));
    row->addWidget(m_dot);
    row->addWidget(m_label);
    row->addWidget(m_switch);
    connect(&m_store, &JamfProConnections::connectionsChanged, this, &ActiveServerBadge::refresh);
    connect(&m_store, &JamfProConnections::activeIDChanged, this, &ActiveServerBadge::refresh);
    connect(&m_store, &JamfProConnections::activeIDChanged, this, &ActiveServerBadge::checkSecret);
    connect(&m_store, &JamfProConnections::secretsChanged, this, &ActiveServerBadge::refresh);
    refresh();
    checkSecret();
}

void ActiveServerBadge::checkSecret() {
    if (const std::optional<JamfProConnection> active = m_store.active())
        m_store.checkSecret(active->id);
}

namespace {

// Only a connection with a server address is one to be connected to.
bool hasServer(const std::optional<JamfProConnection>& connection) {
    return connection && !JamfProClient::normalize(connection->serverURL).isEmpty();
}

} // namespace

QString ActiveServerBadge::label(const std::optional<JamfProConnection>& connection, bool secretMissing) {
    if (!hasServer(connection))
        return QStringLiteral("No Jamf Pro server");
    return (secretMissing ? QStringLiteral("Secret missing: ") : QStringLiteral("Connected to: ")) +
           JamfProClient::normalize(connection->serverURL);
}

QString ActiveServerBadge::host(const JamfProConnection& connection) {
    return JamfProClient::hostOrAddress(connection.serverURL);
}

QString ActiveServerBadge::menuTitle(const JamfProConnection& connection) {
    const QString where = hasServer(connection) ? host(connection) : QStringLiteral("No server URL");
    if (connection.name.isEmpty())
        return where;
    return connection.name + QStringLiteral("  (") + where + QLatin1Char(')');
}

QString ActiveServerBadge::tooltip(const std::optional<JamfProConnection>& active, bool secretMissing) {
    if (!active)
        return QStringLiteral("Add a Jamf Pro server in Tools > Jamf Pro Connections.");
    if (!hasServer(active))
        return QStringLiteral("The active connection has no server URL. Add one in Tools > Jamf Pro "
                              "Connections.");
    if (secretMissing)
        return QStringLiteral("The Keychain holds no client secret for ") +
               (active->name.isEmpty() ? host(*active) : active->name) +
               QStringLiteral(". Enter it again in Tools > Jamf Pro Connections.");
    return QStringLiteral("Icon uploads, lookups and Send to Jamf use ") +
           (active->name.isEmpty() ? host(*active) : active->name) +
           QStringLiteral(". Click to switch servers.");
}

void ActiveServerBadge::refresh() {
    const std::optional<JamfProConnection> active = m_store.active();
    const bool secretMissing = active && m_store.secretMissing(active->id);
    const QColor tint = hasServer(active) && !secretMissing ? Tokens::success() : Tokens::warning();
    m_dot->setColor(tint);
    m_label->setText(label(active, secretMissing));
    m_label->setColor(ToneLabel::fixed(tint));
    setToolTip(tooltip(active, secretMissing));

    const QList<JamfProConnection>& connections = m_store.connections();
    m_switch->setVisible(connections.size() >= 2);
    m_switch->setIcon(
        QIcon(Symbols::pixmap(QStringLiteral("chevron.down"), 12,
                              Tokens::secondaryText(Tokens::isDark(palette())), devicePixelRatioF())));
    QMenu* menu = m_switch->menu();
    // A row may be the one whose click led here: drop the old rows later.
    for (QAction* old : menu->actions()) {
        menu->removeAction(old);
        old->deleteLater();
    }
    for (const JamfProConnection& connection : connections) {
        QAction* option = menu->addAction(menuTitle(connection));
        option->setObjectName(QStringLiteral("activeServer.option"));
        option->setData(connection.id);
        if (active && connection.id == active->id)
            option->setIcon(QIcon(Symbols::pixmap(QStringLiteral("checkmark"), 14,
                                                  Tokens::ink(Tokens::isDark()), devicePixelRatioF())));
        const QString id = connection.id;
        connect(option, &QAction::triggered, this, [this, id] { m_store.setActiveID(id); });
    }
}

void ActiveServerBadge::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        refresh();
}

QWidget* activeServerToolbarItem(JamfProConnections& store, QWidget* parent) {
    auto* strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("activeServer.item"));
    strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 8, 4);
    row->addStretch();
    row->addWidget(new ActiveServerBadge(store, strip));
    row->addStretch();
    return strip;
}
