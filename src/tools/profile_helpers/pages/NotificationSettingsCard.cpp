/*
 * Builds one block of five checkboxes and an alert picker per app, and keeps the controls in step
 * with the model. User input goes straight to the model as a read, change and store of that app's
 * whole NotifSettings; the model's changed signal then brings the stored values back into the
 * controls. Blocks are rebuilt only when the app list differs from the one last drawn, while the
 * values are refreshed on every change. An app's id, not its position, ties a block to its
 * settings.
 */
#include "tools/profile_helpers/pages/NotificationSettingsCard.h"

#include "tools/profile_helpers/PayloadBuilderModel.h"
#include "tools/profile_helpers/pages/PayloadRows.h"

#include "look/Divider.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

using Switch = bool NotifSettings::*;
// The index into this table is also the index into switchNames and Block::switches, so a new
// switch needs an entry here and in switchNames, and a larger array size in both places that spell
// out five.
const std::array<std::pair<const char*, Switch>, 5> switchFields{
    {{"Allow", &NotifSettings::enabled},
     {"Notification Center", &NotifSettings::center},
     {"Lock Screen", &NotifSettings::lockScreen},
     {"Badges", &NotifSettings::badges},
     {"Sounds", &NotifSettings::sounds}}};
// Ends up in object names: index 2 gives "payload.notif.lockScreen." followed by the app's bundle
// ID. Must keep the order of switchFields.
const char* const switchNames[] = {"enabled", "center", "lockScreen", "badges", "sounds"};

} // namespace

NotificationSettingsCard::NotificationSettingsCard(PayloadBuilderModel& model, QWidget* parent)
    : Card(QStringLiteral("Notification settings"), nullptr, parent), m_model(model) {
    m_empty = new ToneLabel(QStringLiteral("Add an app to set its notifications."), Tokens::field(),
                            ToneLabel::secondary());
    addContent(m_empty);
    auto* host = new QWidget;
    m_blocks = new QVBoxLayout(host);
    m_blocks->setContentsMargins(0, 0, 0, 0);
    m_blocks->setSpacing(8);
    addContent(host);
    connect(&m_model, &PayloadBuilderModel::changed, this, [this] {
        // The rebuild has to come first, because syncValues walks the controls that syncApps
        // leaves behind.
        if (m_model.state().apps != m_shownApps)
            syncApps();
        syncValues();
    });
    syncApps();
}

void NotificationSettingsCard::syncApps() {
    m_shownApps = m_model.state().apps;
    PayloadRows::clear(m_blocks);
    // These entries point at widgets that the line above has just discarded, so both must be
    // emptied together.
    m_blockControls.clear();
    const QList<AppEntry>& apps = m_model.state().apps;
    m_empty->setVisible(apps.isEmpty());
    for (const AppEntry& app : apps) {
        const QString id = app.id;
        const NotifSettings settings = m_model.notifSettings(id);
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto* name = new ToneLabel(app.name, Tokens::rowTitle(), ToneLabel::primary());
        name->setTextFormat(Qt::PlainText);
        column->addWidget(name);
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        Block controls{id, {}, nullptr};
        for (std::size_t n = 0; n < switchFields.size(); ++n) {
            const auto& [title, field] = switchFields[n];
            auto* box = new QCheckBox(QString::fromLatin1(title));
            box->setObjectName(QStringLiteral("payload.notif.") + QLatin1String(switchNames[n]) +
                               QLatin1Char('.') + app.bundleID);
            controls.switches[n] = box;
            // Set before the connect below, so filling in the initial state doesn't write back to
            // the model.
            box->setChecked(settings.*field);
            // Reads the settings as they stand, changes this one field and stores them whole.
            connect(box, &QCheckBox::toggled, this, [this, id, field = field](bool on) {
                NotifSettings s = m_model.notifSettings(id);
                s.*field = on;
                m_model.setNotifSettings(id, s);
            });
            row->addWidget(box);
        }
        auto* alert = new QComboBox;
        alert->setObjectName(QStringLiteral("payload.notif.alertType.") + app.bundleID);
        alert->setFixedWidth(120);
        alert->addItems({QStringLiteral("None"), QStringLiteral("Banner"), QStringLiteral("Persistent")});
        // The index doubles as the stored alertType: 0 None, 1 Banner, 2 Persistent. A stored
        // value outside that range is shown as the nearest end, so 5 shows as Persistent, and the
        // model keeps 5 until the user picks something.
        alert->setCurrentIndex(std::clamp(settings.alertType, 0, 2));
        connect(alert, &QComboBox::activated, this, [this, id](int index) {
            NotifSettings s = m_model.notifSettings(id);
            s.alertType = index;
            m_model.setNotifSettings(id, s);
        });
        row->addWidget(alert);
        row->addStretch(1);
        column->addLayout(row);
        m_blocks->addWidget(block);
        m_blocks->addWidget(new Divider);
        controls.alert = alert;
        m_blockControls.append(controls);
    }
}

void NotificationSettingsCard::syncValues() {
    for (const Block& block : m_blockControls) {
        const NotifSettings settings = m_model.notifSettings(block.id);
        for (std::size_t n = 0; n < switchFields.size(); ++n) {
            // toggled also fires when code changes the box, so without the blocker a refresh would
            // store settings again from inside the model's own changed signal.
            const QSignalBlocker blocker(block.switches[n]);
            block.switches[n]->setChecked(settings.*(switchFields[n].second));
        }
        // Needs no blocker, since activated is emitted only for a choice made by the user.
        block.alert->setCurrentIndex(std::clamp(settings.alertType, 0, 2));
    }
}
