#include "AppInstallerIconGrid.h"

#include "AdaptiveTileGrid.h"
#include "IconTile.h"
#include "JamfLookups.h"
#include "TileScrollArea.h"

#include "look/ProgressSpinner.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/TextTrim.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

AppInstallerIconGrid::AppInstallerIconGrid(const PickerContext& context, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_failure(new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(Tokens::error()))),
      m_spinnerBand(new QWidget), m_loaded(new QWidget), m_scroll(new TileScrollArea),
      m_count(new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary())) {
    setObjectName(QStringLiteral("appInstallerGrid"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_failure->setObjectName(QStringLiteral("appInstallerGrid.failure"));
    auto* failurePage = new QWidget;
    auto* failureColumn = new QVBoxLayout(failurePage);
    failureColumn->setContentsMargins(0, 0, 0, 0);
    failureColumn->addWidget(m_failure);
    failureColumn->addStretch(1);
    m_stack->addWidget(failurePage);

    m_spinnerBand->setMinimumHeight(80);
    auto* band = new QHBoxLayout(m_spinnerBand);
    band->addWidget(new ProgressSpinner(ProgressSpinner::Size::small), 0, Qt::AlignCenter);
    auto* spinnerPage = new QWidget;
    auto* spinnerColumn = new QVBoxLayout(spinnerPage);
    spinnerColumn->setContentsMargins(0, 0, 0, 0);
    spinnerColumn->addWidget(m_spinnerBand);
    spinnerColumn->addStretch(1);
    m_stack->addWidget(spinnerPage);

    auto* loadedColumn = new QVBoxLayout(m_loaded);
    loadedColumn->setContentsMargins(0, 0, 0, 0);
    loadedColumn->setSpacing(6);
    loadedColumn->addWidget(m_scroll, 1);
    m_count->setObjectName(QStringLiteral("appInstallerGrid.count"));
    loadedColumn->addWidget(m_count);
    m_stack->addWidget(m_loaded);

    connect(m_context.lookups, &JamfLookups::appInstallersChanged, this, [this] {
        // Once the server changed under a visible grid, fetch the new server's titles.
        if (isVisible() && m_context.lookups->appInstallers().isIdle())
            m_context.lookups->loadAppInstallers(false);
        rebuild();
    });
    rebuild();
}

QList<AppInstallerTitle> AppInstallerIconGrid::filtered(const QList<AppInstallerTitle>& titles,
                                                        const QString& query) {
    const QString needle = trimmedSpacesAndTabs(query);
    if (needle.isEmpty())
        return titles;
    QList<AppInstallerTitle> out;
    for (const AppInstallerTitle& t : titles) {
        if (t.name.contains(needle, Qt::CaseInsensitive) ||
            t.bundleID.contains(needle, Qt::CaseInsensitive) ||
            t.publisher.contains(needle, Qt::CaseInsensitive))
            out.append(t);
    }
    return out;
}

QString AppInstallerIconGrid::countLine(qsizetype shown, qsizetype all) {
    return QStringLiteral("%1 of %2 App Installers titles").arg(shown).arg(all);
}

void AppInstallerIconGrid::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    applyFilter();
}

AppInstallerIconGrid::Showing AppInstallerIconGrid::showing() const {
    switch (m_stack->currentIndex()) {
    case 0:
        return Showing::failure;
    case 1:
        return Showing::spinner;
    default:
        return Showing::tiles;
    }
}

QString AppInstallerIconGrid::failureText() const {
    return m_failure->text();
}

QString AppInstallerIconGrid::countText() const {
    return m_count->text();
}

QList<IconTile*> AppInstallerIconGrid::shownTiles() const {
    QList<IconTile*> out;
    for (IconTile* tile : m_scroll->grid()->tiles()) {
        if (!tile->isHidden())
            out.append(tile);
    }
    return out;
}

void AppInstallerIconGrid::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_context.lookups->loadAppInstallers(false);
}

void AppInstallerIconGrid::rebuild() {
    const auto& state = m_context.lookups->appInstallers();
    if (state.isFailed()) {
        m_failure->setText(state.message);
        m_stack->setCurrentIndex(0);
        return;
    }
    if (!state.isLoaded()) {
        m_stack->setCurrentIndex(1);
        return;
    }
    if (state.value != m_titles || m_scroll->grid()->tiles().isEmpty()) {
        m_titles = state.value;
        AdaptiveTileGrid* grid = m_scroll->grid();
        grid->clear();
        for (const AppInstallerTitle& title : m_titles) {
            auto* tile = new IconTile(m_context.network, title.iconURL, title.name);
            tile->setObjectName(QStringLiteral("appInstaller.") + title.bundleID);
            tile->setToolTip(title.name + QStringLiteral(" · ") + title.bundleID);
            const QString url = title.iconURL;
            connect(tile, &IconTile::clicked, this, [this, url] { emit picked(url); });
            grid->addTile(tile);
        }
    }
    m_stack->setCurrentIndex(2);
    applyFilter();
}

void AppInstallerIconGrid::applyFilter() {
    const QList<AppInstallerTitle> shown = filtered(m_titles, m_query);
    const QList<IconTile*>& tiles = m_scroll->grid()->tiles();
    // Titles are identified by position: tiles were built from m_titles in order.
    qsizetype next = 0;
    for (qsizetype i = 0; i < tiles.size() && i < m_titles.size(); ++i) {
        const bool keep = next < shown.size() && shown.at(next) == m_titles.at(i);
        if (keep)
            ++next;
        tiles.at(i)->setVisible(keep);
    }
    m_count->setText(countLine(shown.size(), m_titles.size()));
    m_scroll->relayout();
}
