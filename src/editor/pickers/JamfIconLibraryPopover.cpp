#include "JamfIconLibraryPopover.h"

#include "AppInstallerIconGrid.h"
#include "IconLibraryScan.h"
#include "IconTile.h"
#include "JamfIconLibraryGrid.h"
#include "JamfIconLibraryState.h"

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
#include <QVBoxLayout>

namespace {

QString hostOf(const QString& serverURL) {
    return JamfProClient::hostOrAddress(serverURL);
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
    : QWidget(parent), m_state(new JamfIconLibraryState(context, this)), m_library(context.library),
      m_initialSource(initialSource) {
    setObjectName(QStringLiteral("jamfLibrary"));
    setFixedSize(sheetWidth, sheetHeight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addLayout(buildHeader(showsDone));
    column->addWidget(buildSourcePicker());
    m_search = new FieldChrome(QString(), false);
    m_search->setObjectName(QStringLiteral("jamfLibrary.search"));
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_grid->installers()->setQuery(text);
        m_state->setQuery(text);
    });
    column->addWidget(m_search);
    m_grid = new JamfIconLibraryGrid(context);
    connect(m_grid, &JamfIconLibraryGrid::picked, this, &JamfIconLibraryPopover::picked);
    connect(m_grid, &JamfIconLibraryGrid::menuRequested, this,
            [this](const UploadedIcon& icon, const QPoint& at) {
                QMenu* menu = thumbnailMenu(icon, this);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(at);
            });
    column->addWidget(m_grid, 1);
    column->addWidget(buildScanRow());
    m_progress = new ChipWell(6); // the progress rows sit on it
    m_progress->setObjectName(QStringLiteral("jamfLibrary.uploads"));
    m_progressRows = new QVBoxLayout(m_progress);
    m_progressRows->setContentsMargins(8, 8, 8, 8);
    m_progressRows->setSpacing(3);
    column->addWidget(m_progress);
    // Why the last action failed.
    m_note = new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(Tokens::error()));
    m_note->setObjectName(QStringLiteral("jamfLibrary.note"));
    m_note->setWordWrap(true);
    column->addWidget(m_note);
    column->addLayout(buildFooter());

    connect(m_state, &JamfIconLibraryState::changed, this, [this] {
        refreshSource();
        m_grid->setBusy(m_state->busyIconID());
        refreshFooter();
    });
    connect(m_state, &JamfIconLibraryState::picked, this, &JamfIconLibraryPopover::picked);
    connect(context.library, &IconLibraryStore::iconsChanged, this, &JamfIconLibraryPopover::rebuildGrid);
    connect(context.library, &IconLibraryStore::saveProblemChanged, this,
            &JamfIconLibraryPopover::refreshFooter);
    connect(context.connections, &JamfProConnections::activeIDChanged, this, [this] {
        refreshHeader();
        rebuildGrid();
    });
    connect(context.connections, &JamfProConnections::connectionsChanged, this, [this] {
        refreshHeader();
        rebuildGrid();
    });
    if (context.project)
        connect(context.project, &ProjectModel::targetChanged, this, [this] {
            refreshHeader();
            refreshFooter();
        });
    connect(&m_state->scan(), &IconLibraryScan::changed, this, &JamfIconLibraryPopover::refreshScan);
    connect(&m_state->uploader(), &IconUploadController::itemsChanged, this,
            &JamfIconLibraryPopover::refreshUploads);
    connect(&m_state->uploader(), &IconUploadController::isRunningChanged, this,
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

// "Done", then the active server with "Load from Jamf Pro", or the way to Settings.
QLayout* JamfIconLibraryPopover::buildHeader(bool showsDone) {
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
    return header;
}

// Uploaded icons or App Installers.
QWidget* JamfIconLibraryPopover::buildSourcePicker() {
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
    return sources;
}

// What the scan is doing, with Stop while it runs.
QWidget* JamfIconLibraryPopover::buildScanRow() {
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
    connect(m_stop, &QAbstractButton::clicked, &m_state->scan(), &IconLibraryScan::stop);
    scanRow->addWidget(m_stop, 0, Qt::AlignVCenter);
    return m_scanRow;
}

// Upload, export, the count, the white-background choice and why upload is off.
QLayout* JamfIconLibraryPopover::buildFooter() {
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
    m_removeWhite->setChecked(Defaults::iconUploadRemoveWhiteBackground.value(*m_state->context().defaults));
    connect(m_removeWhite, &QCheckBox::toggled, this, [this](bool on) {
        Defaults::iconUploadRemoveWhiteBackground.set(on, *m_state->context().defaults);
    });
    Defaults::iconUploadRemoveWhiteBackground.observe(
        this,
        [this] {
            m_removeWhite->setChecked(
                Defaults::iconUploadRemoveWhiteBackground.value(*m_state->context().defaults));
        },
        *m_state->context().defaults);
    footer->addWidget(m_removeWhite);
    m_disabledReason = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary());
    m_disabledReason->setObjectName(QStringLiteral("jamfLibrary.disabledReason"));
    footer->addWidget(m_disabledReason);
    return footer;
}

JamfIconLibrarySource JamfIconLibraryPopover::source() const {
    return m_state->source();
}

void JamfIconLibraryPopover::setSource(JamfIconLibrarySource source) {
    m_state->setSource(source);
}

const QString& JamfIconLibraryPopover::query() const {
    return m_state->query();
}

QList<UploadedIcon> JamfIconLibraryPopover::serverIcons() const {
    return m_state->serverIcons();
}

QList<UploadedIcon> JamfIconLibraryPopover::filtered(const QList<UploadedIcon>& icons, const QString& query) {
    return JamfIconLibraryState::filtered(icons, query);
}

std::optional<QString> JamfIconLibraryPopover::uploadDisabledReason() const {
    return m_state->uploadDisabledReason();
}

const std::optional<QString>& JamfIconLibraryPopover::uploadNote() const {
    return m_state->uploadNote();
}

const std::optional<QString>& JamfIconLibraryPopover::busyIconID() const {
    return m_state->busyIconID();
}

IconLibraryScan& JamfIconLibraryPopover::scan() const {
    return m_state->scan();
}

IconUploadController& JamfIconLibraryPopover::uploader() const {
    return m_state->uploader();
}

AppInstallerIconGrid* JamfIconLibraryPopover::appInstallerGrid() const {
    return m_grid->installers();
}

void JamfIconLibraryPopover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_didSetSource) {
        m_didSetSource = true;
        setSource(m_initialSource);
    }
    const PickerContext& context = m_state->context();
    if (context.project)
        context.library->merge(context.project->iconLibrary());
    if (serverIcons().isEmpty() && !uploadDisabledReason())
        scanJamfPro();
}

void JamfIconLibraryPopover::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

void JamfIconLibraryPopover::refreshHeader() {
    const std::optional<JamfProConnection> active = m_state->context().connections->active();
    m_connected->setVisible(active.has_value());
    m_disconnected->setVisible(!active.has_value());
    if (active) {
        const QString host = hostOf(active->serverURL);
        m_serverName->setText(active->name.isEmpty() ? host : active->name);
        m_serverHost->setText(host);
        m_serverHost->setVisible(!active->name.isEmpty());
    }
    m_load->setEnabled(!m_state->scan().isScanning() && !m_state->isJamfSchool());
}

void JamfIconLibraryPopover::refreshSource() {
    const JamfIconLibrarySource shown = m_state->source();
    for (JamfIconLibrarySource source : JamfIconLibrarySources::allCases()) {
        LookButton* button = m_sourceButtons[int(source)];
        button->setChecked(source == shown);
        button->setStyle(source == shown ? LookButton::Style::prominent : LookButton::Style::bordered);
    }
    m_search->setPlaceholderText(shown == JamfIconLibrarySource::appInstallers
                                     ? QStringLiteral("Search apps — Chrome, Zoom, 1Password…")
                                     : QStringLiteral("Search icons"));
    applyFilter();
}

void JamfIconLibraryPopover::rebuildGrid() {
    m_grid->setIcons(serverIcons());
    m_grid->setBusy(m_state->busyIconID());
    applyFilter();
    refreshFooter();
}

void JamfIconLibraryPopover::applyFilter() {
    m_grid->present(m_state->source(), m_state->query(), m_state->scan().isScanning());
}

QString JamfIconLibraryPopover::emptyText() const {
    return m_grid->emptyText();
}

IconTile* JamfIconLibraryPopover::thumbnail(const QString& id) const {
    return m_grid->thumbnail(id);
}

QMenu* JamfIconLibraryPopover::thumbnailMenu(const UploadedIcon& icon, QWidget* parent) {
    auto* menu = new QMenu(parent);
    QAction* clean = menu->addAction(QStringLiteral("Remove White Background (uploads a copy)"));
    clean->setEnabled(!uploadDisabledReason() && !m_state->busyIconID());
    connect(clean, &QAction::triggered, this, [this, icon] { removeBackground(icon); });
    menu->addSeparator();
    QAction* forget = menu->addAction(QStringLiteral("Remove from library"));
    connect(forget, &QAction::triggered, this, [this, icon] { removeFromLibrary(icon); });
    return menu;
}

void JamfIconLibraryPopover::refreshScan() {
    const IconLibraryScan& scan = m_state->scan();
    const bool scanning = scan.isScanning();
    m_scanRow->setVisible(scan.status().has_value());
    m_scanText->setText(scan.status().value_or(QString()));
    m_scanSpinner->setVisible(scanning);
    m_stop->setVisible(scanning);
    refreshHeader();
    applyFilter();
}

void JamfIconLibraryPopover::refreshUploads() {
    LayoutItems::destroy(m_progressRows);
    for (const IconUploadController::Item& item : m_state->uploader().items()) {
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
    m_progress->setVisible(!m_state->uploader().items().isEmpty());
}

void JamfIconLibraryPopover::refreshFooter() {
    const std::optional<QString> reason = uploadDisabledReason();
    m_upload->setEnabled(!reason && !m_state->uploader().isRunning());
    const qsizetype count = serverIcons().size();
    m_export->setEnabled(count > 0);
    m_count->setText(QStringLiteral("%1 in library").arg(count));
    m_disabledReason->setVisible(reason.has_value());
    m_disabledReason->setText(reason.value_or(QString()));
    // The last action's failure first; else a library that couldn't be saved, which
    // would otherwise lose its icons at the next launch without a word.
    const QString note = m_state->uploadNote().value_or(m_library->saveProblem());
    m_note->setVisible(!note.isEmpty());
    m_note->setText(note);
}

void JamfIconLibraryPopover::scanJamfPro() {
    m_state->scanJamfPro();
}

void JamfIconLibraryPopover::chooseAndUpload() {
    FilePanels::OpenRequest request;
    request.title = QStringLiteral("Upload icons to Jamf Pro");
    request.message = QStringLiteral("Choose image files, or a folder of images.");
    request.nameFilters = {
        QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.heic *.heif *.tif *.tiff *.webp *.bmp)")};
    request.folders = true;
    request.multiple = true;
    if (const std::optional<QStringList> chosen = m_state->context().panels->open(this, request))
        m_state->upload(*chosen);
}

void JamfIconLibraryPopover::exportCSV() {
    FilePanels::SaveRequest request;
    request.title = QStringLiteral("Export icon library");
    request.proposedName = QStringLiteral("jamf-icons.csv");
    request.nameFilters = {QStringLiteral("Comma-separated values (*.csv)")};
    const std::optional<QString> path = m_state->context().panels->save(this, request);
    if (!path || path->isEmpty())
        return;
    m_state->exportCSV(*path);
}

void JamfIconLibraryPopover::removeBackground(const UploadedIcon& icon) {
    m_state->removeBackground(icon);
}

void JamfIconLibraryPopover::removeFromLibrary(const UploadedIcon& icon) {
    m_state->removeFromLibrary(icon);
}
