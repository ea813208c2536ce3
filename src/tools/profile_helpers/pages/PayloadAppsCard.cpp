/*
 * Feeds apps into the model by three routes (dropped paths, the application picker and a typed
 * bundle ID) and lists what the model then holds. None of the routes touches the rows directly:
 * they call the model, and its changed signal leads to syncKind and, if the app list differs, to
 * syncRows. Removing an app takes the same way round.
 */
#include "tools/profile_helpers/pages/PayloadAppsCard.h"

#include "tools/profile_helpers/PayloadBuilderModel.h"
#include "tools/profile_helpers/pages/AppDropZone.h"
#include "tools/profile_helpers/pages/BundleIcon.h"
#include "tools/profile_helpers/pages/PayloadRows.h"

#include "look/LookButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "platform/PlistFile.h"
#include "toolkit/FilePanels.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

PayloadAppsCard::PayloadAppsCard(PayloadBuilderModel& model, FilePanels& panels, QWidget* parent)
    : Card(QStringLiteral("Apps"), nullptr, parent), m_model(model) {
    AppDropZone::Look look;
    look.height = 54;
    look.radius = 10;
    look.lineWidth = 1.5;
    look.dash = 6;
    look.idleOpacity = 0.4;
    m_zone = new AppDropZone(QStringLiteral("Drop apps here, or"), look);
    m_zone->setObjectName(QStringLiteral("payload.dropZone"));
    // A drop is always taken; what is not an app is skipped quietly.
    m_zone->setHandler([this](const QStringList& paths) {
        m_model.add(paths);
        return true;
    });
    // The button's layout is set on the drop zone itself, so "Choose Apps…" sits inside the zone
    // at its right edge.
    auto* zoneRow = new QHBoxLayout(m_zone);
    zoneRow->setContentsMargins(0, 0, 12, 0);
    zoneRow->addStretch(1);
    auto* choose = new LookButton(QStringLiteral("Choose Apps\u2026"), LookButton::Style::bordered);
    choose->setObjectName(QStringLiteral("payload.chooseApps"));
    choose->setToolTip(QStringLiteral("Pick apps from Applications. Their Bundle ID, Team ID and code "
                                      "requirement are read automatically."));
    // Captures the address of panels, so the FilePanels object must live as long as this card.
    connect(choose, &QPushButton::clicked, this, [this, panels = &panels] {
        // The card could be destroyed while the picker is open. The QPointer then turns null, and
        // the check after the call keeps m_model from being reached through a dead this.
        QPointer<PayloadAppsCard> self(this);
        const std::optional<QStringList> paths =
            panels->open(this, FilePanels::applications(QStringLiteral("Choose Apps"), true));
        // An empty optional means there are no paths to add, and the model is left alone.
        if (self && paths)
            m_model.add(*paths);
    });
    zoneRow->addWidget(choose);
    addContent(m_zone);

    m_bundleRow = new QWidget;
    auto* bundle = new QHBoxLayout(m_bundleRow);
    bundle->setContentsMargins(0, 0, 0, 0);
    m_bundleField = new QLineEdit;
    m_bundleField->setObjectName(QStringLiteral("payload.bundleIDField"));
    m_bundleField->setPlaceholderText(QStringLiteral("Or add a bundle ID for an app that isn't installed"));
    bundle->addWidget(m_bundleField, 1);
    auto* add = new LookButton(QStringLiteral("Add"), LookButton::Style::bordered);
    add->setObjectName(QStringLiteral("payload.addBundleID"));
    add->setToolTip(QStringLiteral("Adds an app by bundle ID, for apps that aren't installed on this Mac."));
    connect(add, &QPushButton::clicked, this, [this] {
        // The text is cleared only if the model took it; otherwise it stays in the field for the
        // user to correct.
        if (m_model.addBundleID(m_bundleField->text()))
            m_bundleField->clear();
    });
    bundle->addWidget(add);
    addContent(m_bundleRow);

    m_rowsHost = new QWidget;
    m_rows = new QVBoxLayout(m_rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    addContent(m_rowsHost);

    connect(&m_model, &PayloadBuilderModel::changed, this, [this] {
        syncKind();
        // Building rows reads each app's Info.plist and icon again, so changes that leave the apps
        // alone, such as a new output format, skip it.
        if (m_model.state().apps != m_shownApps)
            syncRows();
    });
    syncKind();
    syncRows();
}

void PayloadAppsCard::syncKind() {
    m_bundleRow->setVisible(m_model.state().kind != PayloadBuilder::Kind::pppc);
}

void PayloadAppsCard::syncRows() {
    // Recorded before the rows are built, so the next changed signal compares against exactly this
    // list.
    m_shownApps = m_model.state().apps;
    PayloadRows::clear(m_rows);
    for (const AppEntry& app : m_model.state().apps) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* icon = new QLabel;
        icon->setFixedSize(22, 22);
        // An app without a path, for which there is no bundle to read, keeps the empty 22 by 22
        // label, so its texts still line up with the other rows.
        if (app.path) {
            const QImage image = BundleIcon::image(
                *app.path, PlistFile::readDictionary(*app.path + QStringLiteral("/Contents/Info.plist")), 44);
            // Scales to device pixels and then marks the pixmap with the same ratio. At a ratio of
            // 2 the image becomes 44 by 44 pixels and is drawn at 22 by 22 points, so it stays
            // sharp.
            QPixmap pixmap = QPixmap::fromImage(image.scaled(QSize(22, 22) * devicePixelRatio(),
                                                             Qt::KeepAspectRatio, Qt::SmoothTransformation));
            pixmap.setDevicePixelRatio(devicePixelRatio());
            icon->setPixmap(pixmap);
        }
        line->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* name = new ToneLabel(app.name, Tokens::rowTitle(), ToneLabel::primary());
        // The name comes from the app, so any markup in it must show as literal text.
        name->setTextFormat(Qt::PlainText);
        texts->addWidget(name);
        const QString team = app.teamID.isEmpty() ? QString() : QStringLiteral("Team ") + app.teamID;
        auto* ids = new ToneLabel(app.bundleID + QStringLiteral("  ") + team, Tokens::rowSubtitle(),
                                  ToneLabel::secondary());
        ids->setTextFormat(Qt::PlainText);
        texts->addWidget(ids);
        line->addLayout(texts);
        line->addStretch(1);
        auto* remove = new LookButton(QString(), LookButton::Style::plain);
        remove->setSymbol(QStringLiteral("xmark.circle"));
        remove->setObjectName(QStringLiteral("payload.removeApp.") + app.bundleID);
        remove->setToolTip(QStringLiteral("Remove"));
        // The lambda needs its own copy: app refers into the model's list, which changes when an
        // app is added or removed.
        const QString id = app.id;
        // The resulting rebuild clears the row this button sits in while its clicked signal is
        // still running, which is why the rows must go through PayloadRows::clear and not a plain
        // delete.
        connect(remove, &QPushButton::clicked, this, [this, id] { m_model.removeApp(id); });
        line->addWidget(remove);
        m_rows->addWidget(row);
    }
    m_rowsHost->setVisible(!m_model.state().apps.isEmpty());
}
