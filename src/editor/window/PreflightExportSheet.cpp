#include "PreflightExportSheet.h"

#include "BrandingPackageSheet.h"
#include "PreflightExportSheetCard.h"
#include "catalog_io/ExportPlanner.h"
#include "catalog_io/PlistExporter.h"
#include "catalog_io/Preflight.h"
#include "editor/core/EditorState.h"
#include "exec/Exporter.h"
#include "look/Dot.h"
#include "look/Eyebrow.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/PlainScrollArea.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "look/WrappingLabel.h"
#include "model/Domain.h"
#include "model/PlistCodec.h"
#include "model/ProjectModel.h"
#include "model/Scheduler.h"
#include "model/UserFacingError.h"
#include "model/WholeFile.h"
#include "toolkit/FilePanels.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int copyConfirmationMs = 1400;
constexpr int selectAfterTabChangeMs = 80;

const QList<Domain>& domainOrder() {
    static const QList<Domain> order{Domain::setupManager, Domain::setupChecklist, Domain::welcome};
    return order;
}

QString formatTitle(ExportFormat format) {
    switch (format) {
    case ExportFormat::plist:
        return QStringLiteral("Property list (.plist)");
    case ExportFormat::mobileconfig:
        return QStringLiteral("Configuration profile (.mobileconfig)");
    case ExportFormat::jamfSchema:
        return QStringLiteral("Jamf custom schema (.json)");
    case ExportFormat::checklistSupport:
        return QStringLiteral("Setup Checklist PPPC + Login Items (.mobileconfig)");
    }
    return {};
}

QColor levelColor(PreflightIssue::Level level) {
    switch (level) {
    case PreflightIssue::Level::info:
        return Tokens::info();
    case PreflightIssue::Level::warn:
        return Tokens::warning();
    case PreflightIssue::Level::error:
        return Tokens::error();
    }
    return Tokens::info();
}

// One issue as a card; the whole card is the button that jumps to the item.
class IssueCard : public QAbstractButton {
public:
    IssueCard(const PreflightIssue& issue, QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("preflight.issue"));
        setText(issue.message);
        setEnabled(issue.itemIndex.has_value());
        setToolTip(issue.itemIndex ? QStringLiteral("Select this item") : QString());
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(9);
        auto* dotHolder = new QWidget(this);
        auto* dotColumn = new QVBoxLayout(dotHolder);
        dotColumn->setContentsMargins(0, 4, 0, 0);
        dotColumn->addWidget(new Dot(levelColor(issue.level), 9, dotHolder));
        dotColumn->addStretch();
        row->addWidget(dotHolder, 0, Qt::AlignTop);
        auto* message = new WrappingLabel(issue.message, Tokens::system(13), ToneLabel::primary(), this);
        message->setObjectName(QStringLiteral("preflight.issue.message"));
        message->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(message, 1, Qt::AlignTop);
        if (issue.itemIndex) {
            auto* arrow = new SymbolView(
                QStringLiteral("arrow.right.circle"), 12,
                [](bool dark) { return Tokens::tertiaryText(dark); }, this);
            arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(arrow, 0, Qt::AlignTop);
        }
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return layout()->heightForWidth(w); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Tokens::isDark(palette());
        p.setPen(QPen(Tokens::fieldBorder(dark), 0.5));
        p.setBrush(Tokens::cardBackground(dark));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 8, 8);
    }
};

QLineEdit* metadataField(const QString& placeholder, bool mono, const QString& name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setFont(mono ? Tokens::mono() : Tokens::field());
    return field;
}

QWidget* labelled(const QString& label, QWidget* field, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new Eyebrow(label, box));
    column->addWidget(field);
    return box;
}

QString nothingToExport() {
    return QStringLiteral("Nothing to export for the chosen domains and formats.");
}

QString writeError(const QString& name, const QString& folder, const QString& reason) {
    return QStringLiteral("The file “%1” couldn’t be saved in the folder “%2”: %3")
        .arg(name, QFileInfo(folder).fileName(), reason);
}

// Files are written one by one, each whole: a failure part way leaves those before it
// in the folder, new, and the rest as they were. Both are named, so the user knows which
// of the folder's files belong to this export.
QString withWhatWasWritten(QString message, const QStringList& written,
                           const QList<ExportPlanner::File>& files) {
    if (!message.endsWith(QLatin1Char('.')))
        message += QLatin1Char('.');
    QStringList notWritten;
    for (qsizetype i = written.size(); i < files.size(); ++i)
        notWritten.append(files[i].name);
    const QString before = written.isEmpty() ? QStringLiteral(" Nothing was written.")
                                             : QStringLiteral(" Written: ") +
                                                   written.join(QStringLiteral(", ")) + QLatin1Char('.');
    return message + before + QStringLiteral(" Not written: ") + notWritten.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

} // namespace

QString PreflightExportSheet::SaveResult::text() const {
    if (failed)
        return message;
    return QStringLiteral("Wrote ") + names.join(QStringLiteral(", ")) + QStringLiteral(" to ") + folder;
}

PreflightExportSheet::PreflightExportSheet(ProjectModel& model, EditorState& editor,
                                           const InstallomatorCatalog& installomator, FilePanels& panels,
                                           BrandingPackaging packaging, QWidget* parent)
    : QDialog(parent), m_model(model), m_editor(editor), m_installomator(installomator), m_panels(panels),
      m_packaging(std::move(packaging)) {
    setObjectName(QStringLiteral("preflightExport"));
    setWindowTitle(QStringLiteral("Preflight & Export"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(520);
    const QScreen* screen = QGuiApplication::primaryScreen();
    setMaximumHeight(screen ? int(screen->availableGeometry().height() * 0.7) : 630);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetDefaultConstraint);

    auto* header = new QWidget(this);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(20, 16, 20, 10);
    headerColumn->setSpacing(2);
    headerColumn->addWidget(new ToneLabel(QStringLiteral("Preflight checklist"),
                                          Tokens::system(17, QFont::Bold), ToneLabel::primary(), header));
    m_summary = new ToneLabel({}, Tokens::system(12), ToneLabel::secondary(), header);
    m_summary->setObjectName(QStringLiteral("preflight.summary"));
    headerColumn->addWidget(m_summary);
    column->addWidget(header);

    auto* scroll = plainScrollArea(this);
    scroll->setObjectName(QStringLiteral("preflight.issues"));
    scroll->setMinimumHeight(80);
    auto* issueHolder = new QWidget(scroll);
    issueHolder->setAutoFillBackground(false);
    m_issueColumn = new QVBoxLayout(issueHolder);
    m_issueColumn->setContentsMargins(20, 4, 20, 12);
    m_issueColumn->setSpacing(6);
    scroll->setWidget(issueHolder);
    column->addWidget(scroll, 1);

    auto divider = [this] {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFixedHeight(1);
        return line;
    };
    column->addWidget(divider());
    column->addWidget(buildExportGroup());
    column->addWidget(divider());
    column->addWidget(buildFooter());

    for (auto signal : {&ProjectModel::setupManagerChanged, &ProjectModel::setupChecklistChanged,
                        &ProjectModel::welcomeChanged, &ProjectModel::targetChanged,
                        &ProjectModel::metadataChanged, &ProjectModel::activeTabChanged})
        connect(&m_model, signal, this, &PreflightExportSheet::refresh);
    connect(&m_editor, &EditorState::xmlDomainChanged, this, &PreflightExportSheet::refresh);

    // The choices start from the tab being edited.
    m_domains = m_model.activeTab() == ProductTab::setupManager
                    ? QSet<Domain>{Domain::setupManager}
                    : QSet<Domain>{Domain::setupChecklist, Domain::welcome};
    if (m_domains.contains(Domain::setupChecklist))
        m_formats.insert(ExportFormat::checklistSupport);
    refresh();
}

QWidget* PreflightExportSheet::buildExportGroup() {
    auto* group = new QWidget(this);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(10);
    column->addWidget(
        new ToneLabel(QStringLiteral("Export"), Tokens::sectionHeader(), ToneLabel::primary(), group));

    m_displayName = metadataField(QStringLiteral("Duriz Orurevu rud Uvaradera"), false,
                                  QStringLiteral("export.displayName"), group);
    m_organization =
        metadataField(QStringLiteral("Optional"), false, QStringLiteral("export.organization"), group);
    m_identifierPrefix = metadataField(QStringLiteral("com.example.plumora"), true,
                                       QStringLiteral("export.identifierPrefix"), group);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(10);
    nameRow->addWidget(labelled(QStringLiteral("Display name"), m_displayName, group), 1, Qt::AlignTop);
    nameRow->addWidget(labelled(QStringLiteral("Organization"), m_organization, group), 1, Qt::AlignTop);
    column->addLayout(nameRow);
    column->addWidget(labelled(QStringLiteral("Identifier prefix"), m_identifierPrefix, group));
    m_metadataError = new ToneLabel({}, Tokens::help(), ToneLabel::fixed(Tokens::error()), group);
    m_metadataError->setObjectName(QStringLiteral("export.metadataError"));
    m_metadataError->setWordWrap(true);
    m_metadataError->hide();
    column->addWidget(m_metadataError);
    auto bind = [this](QLineEdit* field, QString ProfileMetadata::*member, const QString& title) {
        connect(field, &QLineEdit::textEdited, this, [this, field, member, title](const QString& text) {
            // Every exported profile carries these fields: text a property list
            // cannot hold is refused here, naming the field, and the field keeps
            // what the project holds.
            if (std::optional<PlistCodec::UnwritableText> bad =
                    PlistCodec::findUnwritableText(ConfigValue(text))) {
                bad->keyPath = title;
                const int cursor = field->cursorPosition();
                const QString kept = m_model.metadata().*member;
                field->setText(kept);
                field->setCursorPosition(qMin(cursor, int(kept.size())));
                m_metadataError->setText(bad->message());
                m_metadataError->show();
                return;
            }
            m_metadataError->hide();
            ProfileMetadata metadata = m_model.metadata();
            metadata.*member = text;
            m_model.setMetadata(metadata);
        });
    };
    bind(m_displayName, &ProfileMetadata::displayName, QStringLiteral("Display name"));
    bind(m_organization, &ProfileMetadata::organization, QStringLiteral("Organization"));
    bind(m_identifierPrefix, &ProfileMetadata::identifierPrefix, QStringLiteral("Identifier prefix"));

    auto* choices = new QHBoxLayout;
    choices->setSpacing(0);
    auto* domainColumn = new QVBoxLayout;
    domainColumn->setSpacing(4);
    domainColumn->addWidget(new Eyebrow(QStringLiteral("Domains"), group));
    for (Domain d : domainOrder()) {
        auto* box = new QCheckBox(domainTitle(d), group);
        box->setFont(Tokens::field());
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // the whole title, always
        box->setObjectName(QStringLiteral("export.domain.") + rawValue(d));
        connect(box, &QCheckBox::toggled, this, [this, d](bool on) { setDomain(d, on); });
        domainColumn->addWidget(box);
        m_domainBoxes.insert(d, box);
    }
    domainColumn->addStretch();
    auto* formatColumn = new QVBoxLayout;
    formatColumn->setSpacing(4);
    formatColumn->addWidget(new Eyebrow(QStringLiteral("Formats"), group));
    for (ExportFormat f : allExportFormats()) {
        auto* box = new QCheckBox(formatTitle(f), group);
        box->setFont(Tokens::field());
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed); // the whole title, always
        box->setObjectName(QStringLiteral("export.format.") + rawValue(f));
        if (f == ExportFormat::checklistSupport)
            box->setToolTip(
                QStringLiteral("Full Disk Access (PPPC) and a pre-approved login item for "
                               "com.jamf.setupchecklist, per Jamf's Setup Checklist docs. Needs the "
                               "Setup Checklist domain."));
        connect(box, &QCheckBox::toggled, this, [this, f](bool on) { setFormat(f, on); });
        formatColumn->addWidget(box);
        m_formatBoxes.insert(f, box);
    }
    choices->addLayout(domainColumn);
    // 24 apart where the sheet has the room; in its fixed width the gap gives way
    // before a label is cut (the longest format title in a wide font needs it).
    choices->addSpacerItem(new QSpacerItem(24, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    choices->addLayout(formatColumn);
    choices->addStretch();
    column->addLayout(choices);

    m_localizedNote = new QWidget(group);
    m_localizedNote->setObjectName(QStringLiteral("export.localizedNote"));
    auto* noteRow = new QHBoxLayout(m_localizedNote);
    noteRow->setContentsMargins(0, 0, 0, 0);
    noteRow->setSpacing(6);
    noteRow->addWidget(new SymbolView(
                           QStringLiteral("exclamationmark.triangle.fill"), 11,
                           [](bool) { return Tokens::warning(); }, m_localizedNote),
                       0, Qt::AlignTop);
    auto* noteText =
        new ToneLabel(QStringLiteral("Localized text is not representable in a Jamf custom schema; use "
                                     "the plist or mobileconfig export for those."),
                      Tokens::help(), ToneLabel::secondary(), m_localizedNote);
    noteText->setWordWrap(true);
    noteRow->addWidget(noteText, 1);
    column->addWidget(m_localizedNote);

    m_result = new ToneLabel({}, Tokens::help(), ToneLabel::fixed(Tokens::success()), group);
    m_result->setObjectName(QStringLiteral("export.result"));
    m_result->setWordWrap(true);
    column->addWidget(m_result);
    return group;
}

QWidget* PreflightExportSheet::buildFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(8);
    m_blockingNote = new ToneLabel(QStringLiteral("Fix the errors in the selected domains to enable Save."),
                                   Tokens::help(), ToneLabel::secondary(), footer);
    m_blockingNote->setObjectName(QStringLiteral("export.blockingNote"));
    m_blockingNote->setWordWrap(true);
    row->addWidget(m_blockingNote, 1);
    auto* branding = new LookButton(QStringLiteral("Branding PKG…"), LookButton::Style::bordered);
    branding->setObjectName(QStringLiteral("export.branding"));
    branding->setToolTip(
        QStringLiteral("Build the .pkg that installs locally referenced images before Setup Manager"));
    auto* close = new LookButton(QStringLiteral("Close"), LookButton::Style::bordered);
    close->setObjectName(QStringLiteral("export.close"));
    m_copyButton = new LookButton(QStringLiteral("Copy XML"), LookButton::Style::bordered);
    m_copyButton->setObjectName(QStringLiteral("export.copy"));
    m_saveButton = new LookButton(QStringLiteral("Save…"), LookButton::Style::prominent);
    m_saveButton->setObjectName(QStringLiteral("export.save"));
    for (LookButton* b : {branding, close, m_copyButton})
        b->setAutoDefault(false);
    m_saveButton->setDefault(true);
    row->addWidget(branding);
    row->addStretch();
    row->addWidget(close);
    row->addWidget(m_copyButton);
    row->addWidget(m_saveButton);
    connect(branding, &QPushButton::clicked, this, &PreflightExportSheet::openBranding);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_copyButton, &QPushButton::clicked, this, &PreflightExportSheet::copyXML);
    connect(m_saveButton, &QPushButton::clicked, this, &PreflightExportSheet::save);
    return footer;
}

void PreflightExportSheet::setDomain(Domain domain, bool on) {
    if (on == m_domains.contains(domain))
        return;
    if (on)
        m_domains.insert(domain);
    else
        m_domains.remove(domain);
    refresh();
}

void PreflightExportSheet::setFormat(ExportFormat format, bool on) {
    if (on == m_formats.contains(format))
        return;
    if (on)
        m_formats.insert(format);
    else
        m_formats.remove(format);
    refresh();
}

bool PreflightExportSheet::blockingErrors() const {
    for (const PreflightIssue& issue : Preflight::run(m_model, m_installomator))
        if (issue.level == PreflightIssue::Level::error && m_domains.contains(issue.domain))
            return true;
    return false;
}

bool PreflightExportSheet::canSave() const {
    return !blockingErrors() && !ExportPlanner::isEmpty(m_domains, m_formats);
}

Domain PreflightExportSheet::activeDomain() const {
    return m_model.activeTab() == ProductTab::setupManager ? Domain::setupManager : m_editor.xmlDomain();
}

QList<Domain> PreflightExportSheet::localizedDomains() const {
    if (!m_formats.contains(ExportFormat::jamfSchema))
        return {};
    return ExportPlanner::domainsWithLocalizedValues(m_model, m_domains);
}

void PreflightExportSheet::refresh() {
    const QList<PreflightIssue> issues = Preflight::run(m_model, m_installomator);
    m_summary->setText(Preflight::summary(issues));
    showIssues(issues);

    const ProfileMetadata& metadata = m_model.metadata();
    for (auto [field, text] :
         {std::pair{m_displayName, metadata.displayName}, std::pair{m_organization, metadata.organization},
          std::pair{m_identifierPrefix, metadata.identifierPrefix}})
        if (field->text() != text)
            field->setText(text);

    for (Domain d : domainOrder()) {
        const QSignalBlocker block(m_domainBoxes[d]);
        m_domainBoxes[d]->setChecked(m_domains.contains(d));
    }
    for (ExportFormat f : allExportFormats()) {
        const QSignalBlocker block(m_formatBoxes[f]);
        m_formatBoxes[f]->setChecked(m_formats.contains(f));
    }
    // Switched off with its domain, but its state is kept for when the domain returns.
    m_formatBoxes[ExportFormat::checklistSupport]->setEnabled(m_domains.contains(Domain::setupChecklist));

    m_localizedNote->setVisible(!localizedDomains().isEmpty());
    const bool nothingPlanned = ExportPlanner::isEmpty(m_domains, m_formats);
    m_result->setVisible(m_saveResult.has_value() || nothingPlanned);
    if (!m_saveResult && nothingPlanned) {
        m_result->setText(nothingToExport());
        m_result->setColor(ToneLabel::secondary());
        m_result->setTextInteractionFlags(Qt::NoTextInteraction);
    } else if (m_saveResult) {
        m_result->setText(m_saveResult->text());
        m_result->setColor(ToneLabel::fixed(m_saveResult->failed ? Tokens::error() : Tokens::success()));
        m_result->setTextInteractionFlags(m_saveResult->failed ? Qt::NoTextInteraction
                                                               : Qt::TextSelectableByMouse);
    }

    bool blocking = false;
    for (const PreflightIssue& issue : issues)
        blocking =
            blocking || (issue.level == PreflightIssue::Level::error && m_domains.contains(issue.domain));
    m_blockingNote->setVisible(blocking);
    m_saveButton->setEnabled(!blocking && !ExportPlanner::isEmpty(m_domains, m_formats));
    m_copyButton->setText(m_copied ? QStringLiteral("Copied ✓") : QStringLiteral("Copy XML"));
}

void PreflightExportSheet::showIssues(const QList<PreflightIssue>& issues) {
    // Each run makes new issue ids, so compare what the cards show; unchanged
    // issues keep their cards (and the list its scroll position).
    QList<std::tuple<PreflightIssue::Level, QString, Domain, std::optional<int>>> shown;
    for (const PreflightIssue& i : issues)
        shown.append({i.level, i.message, i.domain, i.itemIndex});
    if (m_issuesShown && shown == m_shownIssues)
        return;
    m_issuesShown = true;
    m_shownIssues = shown;
    LayoutItems::clear(m_issueColumn);
    QWidget* holder = m_issueColumn->parentWidget();
    if (issues.isEmpty()) {
        auto* card = new SheetCard(
            8, [](bool) { return Tokens::withOpacity(Tokens::success(), 0.10); },
            [](bool) { return Tokens::withOpacity(Tokens::success(), 0.30); }, 1, holder);
        card->setObjectName(QStringLiteral("preflight.allClear"));
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(10, 10, 10, 10);
        row->setSpacing(9);
        row->addWidget(new Dot(Tokens::success(), 9, card));
        row->addWidget(new ToneLabel(QStringLiteral("All checks passed. Ready to deploy."),
                                     Tokens::system(13), ToneLabel::primary(), card));
        row->addStretch();
        m_issueColumn->addWidget(card);
    }
    for (const PreflightIssue& issue : issues) {
        auto* card = new IssueCard(issue, holder);
        connect(card, &QAbstractButton::clicked, this, [this, issue] { jump(issue); });
        m_issueColumn->addWidget(card);
    }
    m_issueColumn->addStretch();
}

void PreflightExportSheet::jump(const PreflightIssue& issue) {
    if (!issue.itemIndex)
        return;
    const ProductTab target =
        issue.domain == Domain::setupManager ? ProductTab::setupManager : ProductTab::setupChecklist;
    EditorState* editor = &m_editor;
    auto select = [editor, domain = issue.domain, index = *issue.itemIndex] {
        switch (domain) {
        case Domain::setupManager:
            editor->setOpenSetupManagerSection(QStringLiteral("actions"));
            editor->setSelectedAction(index);
            break;
        case Domain::setupChecklist:
            editor->setOpenChecklistSection(QStringLiteral("steps"));
            editor->setSelectedStep(index);
            break;
        case Domain::welcome:
            editor->setOpenChecklistSection(QStringLiteral("welcome"));
            editor->setSelectedStep(std::nullopt);
            break;
        }
    };
    if (m_model.activeTab() == target) {
        select();
    } else {
        m_model.setActiveTab(target);
        // The window clears the selection when the tab changes; select after that.
        Scheduler::after(selectAfterTabChangeMs, editor, select);
    }
    reject();
}

void PreflightExportSheet::copyXML() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromUtf8(PlistExporter::exportData(m_model, activeDomain())));
    m_copied = true;
    const quint64 generation = ++m_copyGeneration;
    Scheduler::after(copyConfirmationMs, this, [this, generation] {
        if (generation != m_copyGeneration)
            return;
        m_copied = false;
        refresh();
    });
    refresh();
}

void PreflightExportSheet::save() {
    if (!canSave())
        return;
    FilePanels::OpenRequest request;
    request.title = QStringLiteral("Choose the folder to export into.");
    request.directory = QDir::homePath();
    request.foldersOnly = true;
    request.acceptLabel = QStringLiteral("Export");
    const std::optional<QString> folder = m_panels.openOne(this, request);
    if (!folder)
        return;
    const QString folderPath = QDir::cleanPath(*folder);
    QStringList written;
    auto fail = [&](const QString& reason) {
        m_saveResult = SaveResult{true, written, folderPath, QStringLiteral("Export failed: ") + reason};
    };
    try {
        const QList<ExportPlanner::File> files = ExportPlanner::files(m_model, m_domains, m_formats);
        m_saveResult.reset();
        if (files.isEmpty())
            m_saveResult = SaveResult{true, {}, {}, nothingToExport()};
        // Every file must read back before any is written, so a failed export leaves no half set behind.
        for (const ExportPlanner::File& file : files) {
            if (const std::optional<QString> problem = ExportPlanner::readBackProblem(file)) {
                fail(*problem);
                break;
            }
        }
        for (const ExportPlanner::File& file : m_saveResult ? QList<ExportPlanner::File>{} : files) {
            // Names come from the project (the display name); one that could
            // leave the chosen folder is refused rather than followed.
            if (!Exporter::isPlainFileName(file.name)) {
                fail(withWhatWasWritten(
                    writeError(file.name, folderPath, QStringLiteral("the name is not a plain file name.")),
                    written, files));
                break;
            }
            if (const std::optional<QString> problem =
                    WholeFile::save(QDir(folderPath).filePath(file.name), file.data)) {
                fail(withWhatWasWritten(writeError(file.name, folderPath, *problem), written, files));
                break;
            }
            written.append(file.name);
        }
        if (!m_saveResult)
            m_saveResult = SaveResult{false, written, folderPath, {}};
    } catch (const std::exception& e) {
        fail(userFacingText(e));
    }
    refresh();
}

void PreflightExportSheet::openBranding() {
    if (m_branding)
        return;
    m_branding = BrandingPackageSheet::present(m_model, m_panels, m_packaging, this);
}

void PreflightExportSheet::done(int result) {
    if (m_branding)
        m_branding->reject();
    QDialog::done(result);
    m_editor.setShowPreflight(false);
}

void PreflightExportSheet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::panelBackground(Tokens::isDark(palette())));
    p.drawRoundedRect(QRectF(rect()), 14, 14);
}
