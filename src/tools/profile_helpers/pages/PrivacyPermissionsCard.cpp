/*
 * Lets the user pick one of the listed apps and set a grant per PPPC service for it. The service
 * pickers are built once and shared by all apps; choosing another app changes the selection in the
 * model, whose changed signal makes sync load that app's grants into them. The app list is
 * refilled only when it differs from the one last shown. The selection itself lives in the model,
 * not in the combo box.
 */
#include "tools/profile_helpers/pages/PrivacyPermissionsCard.h"

#include "tools/profile_helpers/PPPCService.h"
#include "tools/profile_helpers/PayloadBuilderModel.h"

#include "look/Divider.h"
#include "look/KindBadge.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

PrivacyPermissionsCard::PrivacyPermissionsCard(PayloadBuilderModel& model, QWidget* parent)
    : Card(QStringLiteral("Privacy permissions"), nullptr, parent), m_model(model) {
    m_empty = new ToneLabel(QStringLiteral("Add an app to choose its permissions."), Tokens::field(),
                            ToneLabel::secondary());
    addContent(m_empty);

    m_body = new QWidget;
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    auto* appRow = new QHBoxLayout;
    appRow->addWidget(new ToneLabel(QStringLiteral("App"), Tokens::field(), ToneLabel::primary()));
    m_app = new QComboBox;
    m_app->setObjectName(QStringLiteral("payload.app"));
    m_app->setMaximumWidth(360);
    m_app->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Each item carries the app's id as data, so two apps with the same name are still told apart.
    connect(m_app, &QComboBox::activated, this,
            [this](int index) { m_model.setSelected(m_app->itemData(index).toString()); });
    appRow->addWidget(m_app);
    appRow->addStretch(1);
    body->addLayout(appRow);

    m_warning = new ToneLabel(QStringLiteral("This app has no code requirement, so it's left out of the "
                                             "profile. Drop the installed app instead."),
                              Tokens::help(), ToneLabel::fixed(Tokens::warning()));
    m_warning->setWordWrap(true);
    body->addWidget(m_warning);

    auto* services = new QVBoxLayout;
    services->setSpacing(0);
    for (const PPPCService& service : PPPCService::all()) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(8);
        row->addWidget(new ToneLabel(service.label, Tokens::field(), ToneLabel::primary()));
        if (service.deprecated27)
            row->addWidget(new KindBadge(QStringLiteral("Deprecated in macOS 27"), Tokens::warning()));
        row->addStretch(1);
        auto* picker = new QComboBox;
        picker->setObjectName(QStringLiteral("payload.grant.") + service.key);
        picker->setFixedWidth(210);
        // Unset goes in first so that index 0 always means "no grant", which syncSelected relies
        // on as its fallback.
        picker->addItem(rawValue(Grant::unset), int(Grant::unset));
        // Each service offers only its own grants. The enum value is stored as an int, because
        // findData later compares against int(grant).
        for (Grant grant : service.grants)
            picker->addItem(rawValue(grant), int(grant));
        const QString key = service.key;
        // The selected app is looked up at the time of the choice, since this picker serves every
        // app in turn.
        connect(picker, &QComboBox::activated, this, [this, picker, key](int index) {
            if (const AppEntry* app = m_model.selectedApp())
                m_model.setGrant(app->id, key, Grant(picker->itemData(index).toInt()));
        });
        row->addWidget(picker);
        services->addLayout(row);
        services->addWidget(new Divider);
        // The service key links the picker to its grant in the model; syncSelected goes through
        // this map, so a picker left out of it would never be refreshed.
        m_grants.insert(service.key, picker);
    }
    body->addLayout(services);

    auto* note = new ToneLabel(
        QStringLiteral(
            "A profile can only deny Camera, Microphone, Input Monitoring and Screen Recording. If two "
            "payloads disagree, macOS uses Deny. On macOS 27, Accessibility, Camera and Microphone move "
            "to the declarative Privacy setting."),
        Tokens::help(), ToneLabel::secondary());
    note->setWordWrap(true);
    body->addWidget(note);
    addContent(m_body);

    connect(&m_model, &PayloadBuilderModel::changed, this, &PrivacyPermissionsCard::sync);
    // The app box must be filled before syncSelected searches it for the selected id.
    syncApps();
    syncSelected();
}

void PrivacyPermissionsCard::sync() {
    // Refilling empties the app box and loses its current item, so syncSelected has to run
    // afterwards in either case.
    if (m_model.state().apps != m_shownApps)
        syncApps();
    syncSelected();
}

void PrivacyPermissionsCard::syncApps() {
    const QList<AppEntry>& apps = m_model.state().apps;
    m_shownApps = apps;
    m_empty->setVisible(apps.isEmpty());
    // The warning and the service rows sit inside the body, so without apps only the hint remains
    // visible.
    m_body->setVisible(!apps.isEmpty());
    {
        // clear and the first addItem both move the current index. The blocker keeps those passing
        // states from being signalled before syncSelected sets the real one.
        const QSignalBlocker blocker(m_app);
        m_app->clear();
        for (const AppEntry& app : apps)
            m_app->addItem(app.name, app.id);
    }
}

void PrivacyPermissionsCard::syncSelected() {
    const AppEntry* app = m_model.selectedApp();
    const QSignalBlocker blocker(m_app);
    // Without a selected app, -1 leaves the box with no current item.
    m_app->setCurrentIndex(app ? m_app->findData(app->id) : -1);
    // The grants stay editable for such an app; only the warning tells the user that it's left
    // out.
    m_warning->setVisible(app && !app->codeRequirement);
    for (auto it = m_grants.cbegin(); it != m_grants.cend(); ++it) {
        QComboBox* picker = it.value();
        picker->setEnabled(app != nullptr);
        // With no app selected, every picker is disabled and falls back to unset, so it doesn't go
        // on showing the grants of the app before.
        const Grant grant = app ? m_model.grant(app->id, it.key()) : Grant::unset;
        const QSignalBlocker pickerBlocker(picker);
        // A stored grant the service doesn't offer gives -1 from findData, which becomes 0 and
        // shows as unset. This changes only the display; the model keeps the grant until the user
        // makes a choice.
        picker->setCurrentIndex(std::max(0, picker->findData(int(grant))));
    }
}
