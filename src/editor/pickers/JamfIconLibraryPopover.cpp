#include "JamfIconLibraryPopover.h"

#include "AdaptiveTileGrid.h"
#include "AppInstallerIconGrid.h"
#include "IconLibraryActions.h"
#include "IconLibraryScan.h"
#include "IconTile.h"
#include "JamfIconUpload.h"
#include "RemoteImageView.h"
#include "TileScrollArea.h"

#include "look/ChipWell.h"
#include "look/ElidedLabel.h"
#include "look/FieldChrome.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/ProgressSpinner.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/MDMTarget.h"
#include "model/ProjectModel.h"
#include "model/TextTrim.h"
#include "model/UserFacingError.h"
#include "platform/Defaults.h"
#include "services/IconLibraryStore.h"
#include "services/IconUploadController.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "toolkit/FilePanels.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString hostOf(const QString& serverURL) {
    const QString normalized = JamfProClient::normalize(serverURL);
    const QUrl url(normalized);
    return url.isValid() && !url.host().isEmpty() ? url.host() : normalized;
}

QWidget* stateIcon(const IconUploadController::ItemState& state) {
    using Kind = IconUploadController::ItemState::Kind;
    switch (state.kind) {
    case Kind::queued:
        return new SymbolView(QStringLiteral("circle.dotted"), 12,
                              [](bool dark) { return Tokens::tertiaryText(dark); });
    case Kind::uploading:
        return new ProgressSpinner(ProgressSpinner::Size::mini);
    case Kind::done:
        return new SymbolView(QStringLiteral("checkmark.circle.fill"), 12,
                              [](bool) { return Tokens::success(); });
    case Kind::failed:
        return new SymbolView(QStringLiteral("xmark.circle.fill"), 12, [](bool) { return Tokens::error(); });
    }
    return new QWidget;
}

QString stateText(const IconUploadController::ItemState& state) {
    using Kind = IconUploadController::ItemState::Kind;
    switch (state.kind) {
    case Kind::queued:
        return QStringLiteral("Queued");
    case Kind::uploading:
        return QStringLiteral("Uploading…");
    case Kind::done:
        return QStringLiteral("Done");
    case Kind::failed:
        return state.message;
    }
    return {};
}

} // namespace

JamfIconLibraryPopover::JamfIconLibraryPopover(const PickerContext& context,
                                               JamfIconLibrarySource initialSource, bool showsDone,
                                               QWidget* parent)
    : QWidget(parent), m_context(context), m_initialSource(initialSource),
      m_uploader(new IconUploadController(*context.library, this)),
      m_scan(new IconLibraryScan(*context.connections, *context.library, this)) {
    setObjectName(QStringLiteral("jamfLibrary"));
    setFixedSize(sheetWidth, sheetHeight);
    build(showsDone);

    connect(m_context.library, &IconLibraryStore::iconsChanged, this, &JamfIconLibraryPopover::rebuildGrid);
    connect(m_context.connections, &JamfProConnections::activeIDChanged, this, [this] {
        refreshHeader();
        rebuildGrid();
    });
    connect(m_context.connections, &JamfProConnections::connectionsChanged, this, [this] {
        refreshHeader();
        rebuildGrid();
    });
    if (m_context.project)
        connect(m_context.project, &ProjectModel::targetChanged, this, [this] {
            refreshHeader();
            refreshFooter();
        });
    connect(m_scan, &IconLibraryScan::changed, this, &JamfIconLibraryPopover::refreshScan);
    connect(m_uploader, &IconUploadController::itemsChanged, this, &JamfIconLibraryPopover::refreshUploads);
    connect(m_uploader, &IconUploadController::isRunningChanged, this,
            &JamfIconLibraryPopover::refreshFooter);

    refreshHeader();
    refreshSource();
    rebuildGrid();
    refreshScan();
    refreshUploads();
    refreshFooter();
}

JamfIconLibraryPopover::~JamfIconLibraryPopover() = default;

QSize JamfIconLibraryPopover::sizeHint() const {
    return {sheetWidth, sheetHeight};
}

void JamfIconLibraryPopover::build(bool showsDone) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    // 1. Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    if (showsDone) {
        auto* done =
            new LookButton(QStringLiteral("Done"), LookButton::Style::bordered, LookButton::Size::regular);
        done->setObjectName(QStringLiteral("jamfLibrary.done"));
        done->setShortcut(QKeySequence(Qt::Key_Escape));
        connect(done, &QAbstractButton::clicked, this, &JamfIconLibraryPopover::closeRequested);
        header->addWidget(done);
    }
    m_connected = new QWidget;
    auto* connectedRow = new QHBoxLayout(m_connected);
    connectedRow->setContentsMargins(0, 0, 0, 0);
    connectedRow->setSpacing(8);
    connectedRow->addWidget(
        new SymbolView(QStringLiteral("checkmark.circle.fill"), 16, [](bool) { return Tokens::success(); }),
        0, Qt::AlignVCenter);
    auto* block = new QVBoxLayout;
    block->setSpacing(0);
    m_serverName = new ToneLabel(QString(), Tokens::rowTitle(), ToneLabel::primary());
    m_serverName->setObjectName(QStringLiteral("jamfLibrary.serverName"));
    m_serverHost = new ToneLabel(QString(), Tokens::rowSubtitle(), ToneLabel::secondary());
    m_serverHost->setObjectName(QStringLiteral("jamfLibrary.serverHost"));
    block->addWidget(m_serverName);
    block->addWidget(m_serverHost);
    connectedRow->addLayout(block);
    connectedRow->addStretch(1);
    m_load = new LookButton(QStringLiteral("Load from Jamf Pro"), LookButton::Style::bordered,
                            LookButton::Size::small);
    m_load->setSymbol(QStringLiteral("arrow.clockwise"));
    m_load->setObjectName(QStringLiteral("jamfLibrary.load"));
    m_load->setToolTip(QStringLiteral(
        "Find the icons already stored in this Jamf Pro (Self Service, App Store apps, earlier uploads)"));
    connect(m_load, &QAbstractButton::clicked, this, &JamfIconLibraryPopover::scanJamfPro);
    connectedRow->addWidget(m_load, 0, Qt::AlignVCenter);
    header->addWidget(m_connected, 1);

    m_disconnected = new QWidget;
    auto* disconnectedRow = new QHBoxLayout(m_disconnected);
    disconnectedRow->setContentsMargins(0, 0, 0, 0);
    disconnectedRow->setSpacing(8);
    disconnectedRow->addWidget(
        new SymbolView(QStringLiteral("exclamationmark.circle"), 16, [](bool) { return Tokens::warning(); }),
        0, Qt::AlignVCenter);
    disconnectedRow->addWidget(new ToneLabel(QStringLiteral("No Jamf Pro connection — add one in Settings"),
                                             Tokens::help(), ToneLabel::secondary()),
                               0, Qt::AlignVCenter);
    disconnectedRow->addStretch(1);
    auto* settings =
        new LookButton(QStringLiteral("Settings…"), LookButton::Style::plain, LookButton::Size::small);
    settings->setTint(Tokens::accent(Tokens::isDark(palette())));
    settings->setObjectName(QStringLiteral("jamfLibrary.settings"));
    connect(settings, &QAbstractButton::clicked, this, &JamfIconLibraryPopover::settingsRequested);
    disconnectedRow->addWidget(settings, 0, Qt::AlignVCenter);
    header->addWidget(m_disconnected, 1);
    column->addLayout(header);

    // 2. Source picker.
    auto* sources = new QWidget;
    sources->setObjectName(QStringLiteral("jamfLibrary.source"));
    auto* sourceRow = new QHBoxLayout(sources);
    sourceRow->setContentsMargins(0, 0, 0, 0);
    sourceRow->setSpacing(2);
    for (JamfIconLibrarySource source : JamfIconLibrarySources::allCases()) {
        auto* button = new LookButton(JamfIconLibrarySources::title(source), LookButton::Style::bordered,
                                      LookButton::Size::regular);
        button->setObjectName(QStringLiteral("jamfLibrary.source.") + JamfIconLibrarySources::title(source));
        button->setCheckable(true);
        connect(button, &QAbstractButton::clicked, this, [this, source] { setSource(source); });
        m_sourceButtons[int(source)] = button;
        sourceRow->addWidget(button);
    }
    sourceRow->addStretch(1);
    column->addWidget(sources);

    // 3. Search.
    m_search = new FieldChrome(QString(), false);
    m_search->setObjectName(QStringLiteral("jamfLibrary.search"));
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_query = text;
        m_installers->setQuery(text);
        applyFilter();
    });
    column->addWidget(m_search);

    // 4. Grid area.
    auto* areaHost = new QWidget;
    m_area = new QStackedLayout(areaHost);
    m_installers = new AppInstallerIconGrid(m_context);
    connect(m_installers, &AppInstallerIconGrid::picked, this, &JamfIconLibraryPopover::picked);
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
    column->addWidget(areaHost, 1);

    // 5. Scan status.
    m_scanRow = new QWidget;
    auto* scanRow = new QHBoxLayout(m_scanRow);
    scanRow->setContentsMargins(0, 0, 0, 0);
    scanRow->setSpacing(6);
    m_scanSpinner = new ProgressSpinner(ProgressSpinner::Size::mini);
    scanRow->addWidget(m_scanSpinner, 0, Qt::AlignVCenter);
    m_scanText = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_scanText->setObjectName(QStringLiteral("jamfLibrary.scanStatus"));
    m_scanText->setWordWrap(true);
    m_scanText->setMaximumHeight(2 * m_scanText->fontMetrics().height() + 2);
    scanRow->addWidget(m_scanText, 1);
    m_stop = new LookButton(QStringLiteral("Stop"), LookButton::Style::bordered, LookButton::Size::small);
    m_stop->setObjectName(QStringLiteral("jamfLibrary.stop"));
    m_stop->setToolTip(QStringLiteral("The icons found so far stay in the library"));
    connect(m_stop, &QAbstractButton::clicked, m_scan, &IconLibraryScan::stop);
    scanRow->addWidget(m_stop, 0, Qt::AlignVCenter);
    column->addWidget(m_scanRow);

    // 6. Progress rows.
    m_progress = new ChipWell(6); // the progress rows sit on it
    m_progress->setObjectName(QStringLiteral("jamfLibrary.uploads"));
    m_progressRows = new QVBoxLayout(m_progress);
    m_progressRows->setContentsMargins(8, 8, 8, 8);
    m_progressRows->setSpacing(3);
    column->addWidget(m_progress);

    // 7. Upload note.
    m_note = new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(Tokens::error()));
    m_note->setObjectName(QStringLiteral("jamfLibrary.note"));
    m_note->setWordWrap(true);
    column->addWidget(m_note);

    // 8. Footer.
    auto* footer = new QVBoxLayout;
    footer->setSpacing(4);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_upload =
        new LookButton(QStringLiteral("Upload…"), LookButton::Style::bordered, LookButton::Size::small);
    m_upload->setObjectName(QStringLiteral("jamfLibrary.upload"));
    connect(m_upload, &QAbstractButton::clicked, this, &JamfIconLibraryPopover::chooseAndUpload);
    m_export =
        new LookButton(QStringLiteral("Export CSV…"), LookButton::Style::bordered, LookButton::Size::small);
    m_export->setObjectName(QStringLiteral("jamfLibrary.export"));
    connect(m_export, &QAbstractButton::clicked, this, &JamfIconLibraryPopover::exportCSV);
    m_count = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_count->setObjectName(QStringLiteral("jamfLibrary.count"));
    buttons->addWidget(m_upload);
    buttons->addWidget(m_export);
    buttons->addStretch(1);
    buttons->addWidget(m_count);
    footer->addLayout(buttons);
    m_removeWhite = new QCheckBox(QStringLiteral("Remove white backgrounds when uploading"));
    m_removeWhite->setObjectName(QStringLiteral("jamfLibrary.removeWhiteBackground"));
    m_removeWhite->setFont(Tokens::help());
    m_removeWhite->setToolTip(
        QStringLiteral("Makes the white area around the artwork transparent before upload. "
                       "Right-click an icon to do the same for one already in Jamf Pro."));
    m_removeWhite->setChecked(Defaults::iconUploadRemoveWhiteBackground.value(*m_context.defaults));
    connect(m_removeWhite, &QCheckBox::toggled, this,
            [this](bool on) { Defaults::iconUploadRemoveWhiteBackground.set(on, *m_context.defaults); });
    Defaults::iconUploadRemoveWhiteBackground.observe(
        this,
        [this] {
            m_removeWhite->setChecked(Defaults::iconUploadRemoveWhiteBackground.value(*m_context.defaults));
        },
        *m_context.defaults);
    footer->addWidget(m_removeWhite);
    m_disabledReason = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_disabledReason->setObjectName(QStringLiteral("jamfLibrary.disabledReason"));
    footer->addWidget(m_disabledReason);
    column->addLayout(footer);
}

QList<UploadedIcon> JamfIconLibraryPopover::serverIcons() const {
    std::optional<QString> server;
    if (const auto active = m_context.connections->active())
        server = active->serverURL;
    return m_context.library->icons(server);
}

QList<UploadedIcon> JamfIconLibraryPopover::filtered(const QList<UploadedIcon>& icons, const QString& query) {
    const QString needle = trimmedSpacesAndTabs(query);
    if (needle.isEmpty())
        return icons;
    QList<UploadedIcon> out;
    for (const UploadedIcon& icon : icons) {
        if (icon.name.contains(needle, Qt::CaseInsensitive) ||
            icon.originalFileName.contains(needle, Qt::CaseInsensitive))
            out.append(icon);
    }
    return out;
}

std::optional<QString> JamfIconLibraryPopover::uploadDisabledReason() const {
    if ((m_context.project && m_context.project->target() == MDMTarget::jamfSchool) ||
        !m_context.connections->active())
        return QStringLiteral("Icon upload needs a Jamf Pro connection");
    return std::nullopt;
}

void JamfIconLibraryPopover::setSource(JamfIconLibrarySource source) {
    m_source = source;
    refreshSource();
}

void JamfIconLibraryPopover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_didSetSource) {
        m_didSetSource = true;
        setSource(m_initialSource);
    }
    if (m_context.project)
        m_context.library->merge(m_context.project->iconLibrary());
    if (serverIcons().isEmpty() && !uploadDisabledReason())
        scanJamfPro();
}

void JamfIconLibraryPopover::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

void JamfIconLibraryPopover::refreshHeader() {
    const std::optional<JamfProConnection> active = m_context.connections->active();
    m_connected->setVisible(active.has_value());
    m_disconnected->setVisible(!active.has_value());
    if (active) {
        const QString host = hostOf(active->serverURL);
        m_serverName->setText(active->name.isEmpty() ? host : active->name);
        m_serverHost->setText(host);
        m_serverHost->setVisible(!active->name.isEmpty());
    }
    const bool school = m_context.project && m_context.project->target() == MDMTarget::jamfSchool;
    m_load->setEnabled(!m_scan->isScanning() && !school);
}

void JamfIconLibraryPopover::refreshSource() {
    for (JamfIconLibrarySource source : JamfIconLibrarySources::allCases()) {
        LookButton* button = m_sourceButtons[int(source)];
        button->setChecked(source == m_source);
        button->setStyle(source == m_source ? LookButton::Style::prominent : LookButton::Style::bordered);
    }
    m_search->setPlaceholderText(m_source == JamfIconLibrarySource::appInstallers
                                     ? QStringLiteral("Search apps — Chrome, Zoom, 1Password…")
                                     : QStringLiteral("Search icons"));
    applyFilter();
}

void JamfIconLibraryPopover::rebuildGrid() {
    const QList<UploadedIcon> icons = serverIcons();
    if (icons != m_shownIcons) {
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
            connect(tile, &QWidget::customContextMenuRequested, this, [this, tile, icon](const QPoint& at) {
                QMenu* menu = thumbnailMenu(icon, this);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(tile->mapToGlobal(at));
            });
            grid->addTile(tile);
        }
        refreshBusy();
    }
    applyFilter();
    refreshFooter();
}

void JamfIconLibraryPopover::applyFilter() {
    const bool installers = m_source == JamfIconLibrarySource::appInstallers;
    if (installers) {
        m_area->setCurrentWidget(m_installers);
        return;
    }
    const QList<UploadedIcon> shown = filtered(m_shownIcons, m_query);
    const QList<IconTile*>& tiles = m_grid->grid()->tiles();
    qsizetype next = 0;
    for (qsizetype i = 0; i < tiles.size() && i < m_shownIcons.size(); ++i) {
        const bool keep = next < shown.size() && shown.at(next) == m_shownIcons.at(i);
        if (keep)
            ++next;
        tiles.at(i)->setVisible(keep);
    }
    if (m_shownIcons.isEmpty()) {
        m_empty->setText(m_scan->isScanning()
                             ? IconLibraryScan::lookingLine()
                             : QStringLiteral("No icons yet. Load them from Jamf Pro or upload some, "
                                              "and they will show here for every action."));
        m_area->setCurrentIndex(1);
    } else if (shown.isEmpty()) {
        m_empty->setText(QStringLiteral("No icon matches \"") + m_query + QLatin1Char('"'));
        m_area->setCurrentIndex(1);
    } else {
        m_area->setCurrentWidget(m_grid);
        m_grid->relayout();
    }
}

QString JamfIconLibraryPopover::emptyText() const {
    return m_area->currentIndex() == 1 ? m_empty->text() : QString();
}

IconTile* JamfIconLibraryPopover::thumbnail(const QString& id) const {
    for (IconTile* tile : m_grid->grid()->tiles()) {
        if (tile->objectName() == QStringLiteral("jamfIcon.") + id && !tile->isHidden())
            return tile;
    }
    return nullptr;
}

QMenu* JamfIconLibraryPopover::thumbnailMenu(const UploadedIcon& icon, QWidget* parent) {
    auto* menu = new QMenu(parent);
    QAction* clean = menu->addAction(QStringLiteral("Remove White Background (uploads a copy)"));
    clean->setEnabled(!uploadDisabledReason() && !m_busyIconID);
    connect(clean, &QAction::triggered, this, [this, icon] { removeBackground(icon); });
    menu->addSeparator();
    QAction* forget = menu->addAction(QStringLiteral("Remove from library"));
    connect(forget, &QAction::triggered, this, [this, icon] { removeFromLibrary(icon); });
    return menu;
}

void JamfIconLibraryPopover::refreshScan() {
    const bool scanning = m_scan->isScanning();
    m_scanRow->setVisible(m_scan->status().has_value());
    m_scanText->setText(m_scan->status().value_or(QString()));
    m_scanSpinner->setVisible(scanning);
    m_stop->setVisible(scanning);
    refreshHeader();
    applyFilter();
}

void JamfIconLibraryPopover::refreshUploads() {
    LayoutItems::destroy(m_progressRows);
    for (const IconUploadController::Item& item : m_uploader->items()) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        line->addWidget(stateIcon(item.state), 0, Qt::AlignVCenter);
        auto* name = new ElidedLabel(QFileInfo(item.fileURL).fileName(), Tokens::help(), ToneLabel::primary(),
                                     Qt::ElideMiddle);
        name->showFullTextAsToolTip();
        line->addWidget(name, 1);
        const bool failed = item.state.kind == IconUploadController::ItemState::Kind::failed;
        auto* text = new ToneLabel(stateText(item.state), Tokens::help(),
                                   failed ? ToneLabel::fixed(Tokens::error()) : ToneLabel::secondary());
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (failed) {
            text->setWordWrap(true);
            text->setMaximumHeight(2 * text->fontMetrics().height() + 2);
        }
        line->addWidget(text, failed ? 1 : 0);
        m_progressRows->addWidget(row);
        row->show();
    }
    m_progress->setVisible(!m_uploader->items().isEmpty());
}

void JamfIconLibraryPopover::refreshFooter() {
    const std::optional<QString> reason = uploadDisabledReason();
    m_upload->setEnabled(!reason && !m_uploader->isRunning());
    const qsizetype count = serverIcons().size();
    m_export->setEnabled(count > 0);
    m_count->setText(QStringLiteral("%1 in library").arg(count));
    m_disabledReason->setVisible(reason.has_value());
    m_disabledReason->setText(reason.value_or(QString()));
    m_note->setVisible(m_uploadNote.has_value());
    m_note->setText(m_uploadNote.value_or(QString()));
}

void JamfIconLibraryPopover::refreshBusy() {
    for (IconTile* tile : m_grid->grid()->tiles())
        tile->setBusy(m_busyIconID && tile->objectName() == QStringLiteral("jamfIcon.") + *m_busyIconID);
}

void JamfIconLibraryPopover::setUploadNote(const std::optional<QString>& note) {
    m_uploadNote = note;
    refreshFooter();
}

void JamfIconLibraryPopover::scanJamfPro() {
    m_scan->start();
}

void JamfIconLibraryPopover::chooseAndUpload() {
    FilePanels::OpenRequest request;
    request.title = QStringLiteral("Upload icons to Jamf Pro");
    request.message = QStringLiteral("Choose image files, or a folder of images.");
    request.nameFilters = {
        QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.heic *.heif *.tif *.tiff *.webp *.bmp)")};
    request.folders = true;
    request.multiple = true;
    const std::optional<QStringList> chosen = m_context.panels->open(this, request);
    if (!chosen)
        return;
    const QStringList files = JamfIconUpload::imageFiles(*chosen);
    if (files.isEmpty()) {
        setUploadNote(QStringLiteral("No png, jpg, gif or heic files in the selection."));
        return;
    }
    [](QPointer<JamfIconLibraryPopover> self, QStringList files) -> QCoro::Task<> {
        JamfProConnections& connections = *self->m_context.connections;
        const std::shared_ptr<JamfProClient> client = co_await JamfIconUpload::activeClient(connections);
        if (!self)
            co_return;
        if (!client) {
            self->setUploadNote(
                QStringLiteral("The active connection has no client secret. Enter it in Settings."));
            co_return;
        }
        self->setUploadNote(std::nullopt);
        const bool removeWhite = Defaults::iconUploadRemoveWhiteBackground.value(*self->m_context.defaults);
        // The controller is the sheet's; it goes with the sheet, and the icons
        // uploaded until then stay recorded.
        co_await self->m_uploader->upload(files, client, self->m_context.project, true, removeWhite);
    }(QPointer<JamfIconLibraryPopover>(this), files);
}

void JamfIconLibraryPopover::exportCSV() {
    FilePanels::SaveRequest request;
    request.title = QStringLiteral("Export icon library");
    request.proposedName = QStringLiteral("jamf-icons.csv");
    request.nameFilters = {QStringLiteral("Comma-separated values (*.csv)")};
    const std::optional<QString> path = m_context.panels->save(this, request);
    if (!path || path->isEmpty())
        return;
    if (const auto failure = IconLibraryActions::exportCSV(*path, serverIcons()))
        setUploadNote(QStringLiteral("Could not write CSV: ") + *failure);
}

void JamfIconLibraryPopover::removeBackground(const UploadedIcon& icon) {
    if (!m_context.connections->active()) {
        setUploadNote(QStringLiteral("Icon upload needs a Jamf Pro connection."));
        return;
    }
    m_busyIconID = icon.id;
    refreshBusy();
    setUploadNote(std::nullopt);
    [](QPointer<JamfIconLibraryPopover> self, UploadedIcon source) -> QCoro::Task<> {
        PickerContext context = self->m_context;
        const QPointer<ProjectModel> project(context.project);
        const std::shared_ptr<JamfProClient> client =
            co_await JamfIconUpload::activeClient(*context.connections);
        std::optional<QString> failure;
        std::optional<UploadedIcon> copy;
        if (!client) {
            failure = QStringLiteral("Icon upload needs a Jamf Pro connection.");
        } else {
            try {
                copy = co_await IconLibraryActions::transparentCopy(client, source);
            } catch (const std::exception& error) {
                failure = QStringLiteral("Could not remove the background: ") + userFacingText(error);
            }
        }
        if (copy) {
            if (project)
                IconUploadController::insert(*copy, *project, *context.library);
            else
                context.library->insert(*copy);
        }
        if (!self)
            co_return;
        self->m_busyIconID.reset();
        self->refreshBusy();
        if (failure)
            self->setUploadNote(failure);
        if (copy)
            emit self->picked(copy->url);
    }(QPointer<JamfIconLibraryPopover>(this), icon);
}

void JamfIconLibraryPopover::removeFromLibrary(const UploadedIcon& icon) {
    m_context.library->remove(icon.id, icon.server);
    if (m_context.project) {
        // Icon numbers are per server: only this server's entry goes.
        m_context.project->updateIconLibrary([&](IconLibrary& library) {
            library.removeIf(
                [&](const UploadedIcon& known) { return IconLibraryStore::sameIcon(known, icon); });
        });
    }
}
