/*
 * Builds one list row for an application, and the menu that goes with it. The constructor copies
 * the app and fills icon, texts and badges once; nothing here updates them later, so changed data
 * needs a new row. A context menu event gets its menu from contextMenu and shows it without
 * blocking, and each entry works from its own copy of the app.
 */
#include "tools/diagnostics/pages/AppRow.h"

#include "look/ElidedLabel.h"
#include "look/KindBadge.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "platform/StandIn.h"
#include "tools/diagnostics/AppInventory.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// clear runs first, so the earlier clipboard content goes even when the text is empty.
void copy(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

} // namespace

// An app with both x86_64 and arm64 gives false, and so does one with neither.
bool AppRow::isIntelOnly(const InventoryApp& app) {
    return app.hasArch(QStringLiteral("x86_64")) && !app.hasArch(QStringLiteral("arm64"));
}

AppRow::AppRow(const InventoryApp& app, const QString& home, QWidget* parent) : QWidget(parent), m_app(app) {
    setObjectName(QStringLiteral("inventory.row"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 5, 0, 5);
    row->setSpacing(10);

    auto* icon = new QLabel;
    // One provider serves all rows. It is created with the first row, not at program start.
    static QFileIconProvider provider;
    icon->setPixmap(provider.icon(QFileInfo(app.path)).pixmap(24, 24));
    // The fixed size keeps the texts of all rows aligned, even if the icon yields a smaller
    // pixmap.
    icon->setFixedSize(24, 24);
    row->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto* title =
        new ToneLabel(app.name + QLatin1Char(' ') + app.version, Tokens::rowTitle(), ToneLabel::primary());
    title->setObjectName(QStringLiteral("inventory.title"));
    // Without a team ID the whole "  Team " part is dropped, so no bare caption is left behind.
    auto* subtitle = new ToneLabel(
        app.bundleID + (app.teamID.isEmpty() ? QString() : QStringLiteral("  Team ") + app.teamID),
        Tokens::rowSubtitle(), ToneLabel::secondary());
    subtitle->setObjectName(QStringLiteral("inventory.subtitle"));
    subtitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* path = new ElidedLabel(app.path, Tokens::monospaced(11), ToneLabel::secondary(), Qt::ElideMiddle);
    path->showFullTextAsToolTip();
    path->setMinimumWidth(40);
    path->setObjectName(QStringLiteral("inventory.path"));
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The casts give the braced list a single element type, which the loop needs.
    for (QLabel* label :
         {static_cast<QLabel*>(title), static_cast<QLabel*>(subtitle), static_cast<QLabel*>(path)}) {
        // Names and paths come from the scanned apps; as plain text, a name such as "<b>x</b>" is
        // shown literally.
        label->setTextFormat(Qt::PlainText);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);

    const bool outside = AppInventory::isOutsideApplications(app.path, home);
    row->addWidget(new KindBadge(AppInventory::location(app.path, home),
                                 outside ? Tokens::purple(false) : Tokens::systemGray()));
    row->addWidget(
        new KindBadge(app.archLabel(), isIntelOnly(app) ? Tokens::warning() : Tokens::systemGray()));
    row->addWidget(new KindBadge(app.accepted ? app.assessment : QStringLiteral("Rejected"),
                                 app.accepted ? Tokens::success() : Tokens::error()));
}

QMenu* AppRow::contextMenu(QWidget* parent) const {
    auto* menu = new QMenu(parent);
    const InventoryApp app = m_app;
    menu->addAction(QStringLiteral("Copy Bundle ID"), menu, [app] { copy(app.bundleID); });
    QAction* team = menu->addAction(QStringLiteral("Copy Team ID"), menu, [app] { copy(app.teamID); });
    // The entry is disabled, not left out, so the menu keeps the same order for every app.
    team->setEnabled(!app.teamID.isEmpty());
    menu->addAction(QStringLiteral("Copy Path"), menu, [app] { copy(app.path); });
    menu->addAction(QStringLiteral("Show in Finder"), menu,
                    [app] { StandIn::reveal({QUrl::fromLocalFile(app.path)}); });
    return menu;
}

void AppRow::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = contextMenu(this);
    // popup returns at once, so the menu can't be deleted here; it deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
