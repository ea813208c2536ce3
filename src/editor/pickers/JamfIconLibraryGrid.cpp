#include "JamfIconLibraryGrid.h"

#include "AdaptiveTileGrid.h"
#include "AppInstallerIconGrid.h"
#include "IconLibraryScan.h"
#include "IconTile.h"
#include "JamfIconLibraryState.h"
#include "TileScrollArea.h"

#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QStackedLayout>
#include <QVBoxLayout>

JamfIconLibraryGrid::JamfIconLibraryGrid(const PickerContext& context, QWidget* parent)
    : QWidget(parent), m_context(context) {
    m_area = new QStackedLayout(this);
    m_installers = new AppInstallerIconGrid(m_context);
    connect(m_installers, &AppInstallerIconGrid::picked, this, &JamfIconLibraryGrid::picked);
    m_area->addWidget(m_installers);
    auto* emptyPage = new QWidget;
    auto* emptyColumn = new QVBoxLayout(emptyPage);
    emptyColumn->setContentsMargins(0, 0, 0, 0);
    m_empty = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_empty->setObjectName(QStringLiteral("jamfLibrary.empty"));
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(60);
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch(1);
    m_area->addWidget(emptyPage);
    m_grid = new TileScrollArea;
    m_grid->setObjectName(QStringLiteral("jamfLibrary.grid"));
    m_area->addWidget(m_grid);
}

void JamfIconLibraryGrid::setIcons(const QList<UploadedIcon>& icons) {
    if (icons == m_shownIcons)
        return;
    m_shownIcons = icons;
    AdaptiveTileGrid* grid = m_grid->grid();
    grid->clear();
    for (const UploadedIcon& icon : icons) {
        auto* tile = new IconTile(m_context.network, icon.url, icon.name);
        tile->setObjectName(QStringLiteral("jamfIcon.") + icon.id);
        tile->setToolTip(icon.url);
        tile->setFailureSymbol(QStringLiteral("photo.badge.exclamationmark"));
        tile->setContextMenuPolicy(Qt::CustomContextMenu);
        const QString url = icon.url;
        connect(tile, &IconTile::clicked, this, [this, url] { emit picked(url); });
        connect(tile, &QWidget::customContextMenuRequested, this,
                [this, tile, icon](const QPoint& at) { emit menuRequested(icon, tile->mapToGlobal(at)); });
        grid->addTile(tile);
    }
}

void JamfIconLibraryGrid::present(JamfIconLibrarySource source, const QString& query, bool scanning) {
    if (source == JamfIconLibrarySource::appInstallers) {
        m_area->setCurrentWidget(m_installers);
        return;
    }
    const QList<UploadedIcon> shown = JamfIconLibraryState::filtered(m_shownIcons, query);
    const QList<IconTile*>& tiles = m_grid->grid()->tiles();
    qsizetype next = 0;
    for (qsizetype i = 0; i < tiles.size() && i < m_shownIcons.size(); ++i) {
        const bool keep = next < shown.size() && shown.at(next) == m_shownIcons.at(i);
        if (keep)
            ++next;
        tiles.at(i)->setVisible(keep);
    }
    if (m_shownIcons.isEmpty()) {
        m_empty->setText(scanning ? IconLibraryScan::lookingLine()
                                  : QStringLiteral("No icons yet. Load them from Jamf Pro or upload some, "
                                                   "and they will show here for every action."));
        m_area->setCurrentIndex(1);
    } else if (shown.isEmpty()) {
        m_empty->setText(QStringLiteral("No icon matches \"") + query + QLatin1Char('"'));
        m_area->setCurrentIndex(1);
    } else {
        m_area->setCurrentWidget(m_grid);
        m_grid->relayout();
    }
}

void JamfIconLibraryGrid::setBusy(const std::optional<QString>& id) {
    for (IconTile* tile : m_grid->grid()->tiles())
        tile->setBusy(id && tile->objectName() == QStringLiteral("jamfIcon.") + *id);
}

IconTile* JamfIconLibraryGrid::thumbnail(const QString& id) const {
    for (IconTile* tile : m_grid->grid()->tiles()) {
        if (tile->objectName() == QStringLiteral("jamfIcon.") + id && !tile->isHidden())
            return tile;
    }
    return nullptr;
}

QString JamfIconLibraryGrid::emptyText() const {
    return m_area->currentIndex() == 1 ? m_empty->text() : QString();
}
