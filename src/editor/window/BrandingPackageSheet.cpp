/*
 * Pairs every absolute path the project names with a source file and turns the pairs into one
 * installer package. The references are read from the project on each use, while m_sources maps a
 * target path to the file picked for it. showRows brings the rows in line with both and ends in
 * refresh, which sets the result line, the build button and the sheet's height. choose adds a
 * pair; build copies the pairs into a request for a worker thread, and a watcher owned by the
 * sheet brings the outcome back to the GUI thread. m_building, m_result and m_isError carry the
 * state between these steps.
 */
#include "BrandingPackageSheet.h"

#include "PreflightExportSheetCard.h"
#include "editor/preview/IconSourceView.h"
#include "look/ElidedLabel.h"
#include "look/Eyebrow.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/PlainScrollArea.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/Domain.h"
#include "model/ProjectModel.h"
#include "model/UserFacingError.h"
#include "toolkit/FilePanels.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// One row for one reference. The target path and its origin are fixed at construction; whatever
// depends on the picked file is set by showSource. The row does not remember the pick, so the
// sheet must call showSource after each change to its map.
class ReferenceRow : public SheetCard {
public:
    ReferenceRow(const LocalAssetReference& reference, QWidget* parent)
        : SheetCard(
              8, [](bool dark) { return Tokens::cardBackground(dark); }, {}, 1, parent) {
        setObjectName(QStringLiteral("branding.row"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(10);
        // The chosen file as the configuration would draw it; the photo symbol while there is none.
        icon =
            new IconSourceView(std::nullopt, 28, std::nullopt, QStringLiteral("symbol:photo"), false, this);
        icon->setObjectName(QStringLiteral("branding.icon"));
        row->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        auto* path = new ElidedLabel(reference.targetPath, Tokens::mono(), ToneLabel::primary(),
                                     Qt::ElideMiddle, this);
        path->showFullTextAsToolTip();
        path->setObjectName(QStringLiteral("branding.targetPath"));
        texts->addWidget(path);
        texts->addWidget(
            new ToneLabel(domainTitle(reference.domain) + QStringLiteral(" · ") + reference.keyPath,
                          Tokens::rowSubtitle(), ToneLabel::secondary(), this));
        from = new ElidedLabel({}, Tokens::help(), ToneLabel::secondary(), Qt::ElideMiddle, this);
        from->showFullTextAsToolTip();
        from->setObjectName(QStringLiteral("branding.from"));
        texts->addWidget(from);
        row->addLayout(texts, 1);
        choose = new LookButton(QStringLiteral("Choose…"), LookButton::Style::bordered,
                                LookButton::Size::small, this);
        choose->setObjectName(QStringLiteral("branding.choose"));
        // Push buttons in a dialog are auto-default unless told otherwise, and Return would then
        // press one of them; here that would open a file panel by accident.
        choose->setAutoDefault(false);
        row->addWidget(choose);
    }

    // Draws the row for a picked file or, with nullopt, for one still missing: a half-transparent
    // warning border, no "from" line, and "Choose…" in place of "Change…". A source of
    // /tmp/logo.png reads "from /tmp/logo.png".
    void showSource(const std::optional<QString>& source) {
        setBorder(
            source ? ToneLabel::ColorFor([](bool dark) { return Tokens::cardBorder(dark); })
                   : ToneLabel::ColorFor([](bool) { return Tokens::withOpacity(Tokens::warning(), 0.5); }));
        icon->setSource(source ? std::optional<ConfigValue>(ConfigValue(*source)) : std::nullopt);
        // A hidden label takes no room in the layout, so the row's height changes here. That is
        // why showRows measures the list only after it has called this on each row.
        from->setVisible(source.has_value());
        from->setFullText(source ? QStringLiteral("from ") + *source : QString());
        choose->setText(source ? QStringLiteral("Change…") : QStringLiteral("Choose…"));
    }

    // Public so that the sheet can connect the button itself. All three are children of the row
    // and go when it goes.
    IconSourceView* icon;
    ElidedLabel* from;
    LookButton* choose;
};

// What the worker hands back to the GUI thread. The default value means success; message is filled
// only on failure.
struct Outcome {
    bool failed = false;
    QString message;
};

} // namespace

// Makes the widgets from top to bottom, then seeds m_sources, and calls showRows last, so the
// first drawing already shows the files found on this Mac. The model and the panels are held by
// reference and must outlive the sheet.
BrandingPackageSheet::BrandingPackageSheet(ProjectModel& model, FilePanels& panels,
                                           BrandingPackaging packaging, QWidget* parent)
    : QDialog(parent), m_model(model), m_panels(panels), m_packaging(std::move(packaging)) {
    setObjectName(QStringLiteral("brandingPackage"));
    setWindowTitle(QStringLiteral("Branding PKG"));
    setWindowModality(Qt::WindowModal);
    // refresh asks for the height at this one width; wrapped texts would need a different height
    // at each other width.
    setFixedWidth(560);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new ToneLabel(QStringLiteral("Branding PKG"), Tokens::system(17, QFont::Bold),
                                    ToneLabel::primary(), this));
    auto* intro = new ToneLabel(
        QStringLiteral("These images and documents are referenced by an absolute path, so every "
                       "Mac needs them before Setup Manager or Setup Checklist runs. Pick the "
                       "source file for each; the package installs them at the same paths."),
        Tokens::help(), ToneLabel::secondary(), this);
    intro->setWordWrap(true);
    column->addWidget(intro);

    auto* scroll = plainScrollArea(this);
    scroll->setObjectName(QStringLiteral("branding.list"));
    m_list = scroll;
    auto* rowsHolder = new QWidget(scroll);
    m_rows = new QVBoxLayout(rowsHolder);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    scroll->setWidget(rowsHolder);
    column->addWidget(scroll);
    m_empty = new ToneLabel(
        QStringLiteral("No local-path files are referenced. Use the File tab on an icon, banner, "
                       "background, or an agreement step's document to add one."),
        Tokens::field(), ToneLabel::secondary(), this);
    m_empty->setObjectName(QStringLiteral("branding.empty"));
    m_empty->setWordWrap(true);
    m_empty->setContentsMargins(0, 12, 0, 12);
    column->addWidget(m_empty);

    auto* signingRow = new QHBoxLayout;
    signingRow->setSpacing(10);
    signingRow->addWidget(new Eyebrow(QStringLiteral("Signing"), this));
    m_signing = new QComboBox(this);
    m_signing->setObjectName(QStringLiteral("branding.signing"));
    m_signing->setMaximumWidth(360);
    signingRow->addWidget(m_signing, 1);
    column->addLayout(signingRow);
    // Entry 0 is the unsigned choice and an emptied box reports -1, so both give an empty
    // identity, which build takes as no signing.
    connect(m_signing, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_identity = index > 0 ? m_signing->itemData(index).toString() : QString();
    });
    // Gives the box its unsigned entry at once, so an unsigned build need not wait for the
    // keychain query.
    setIdentities({});

    auto* help = new ToneLabel(
        QStringLiteral("PreStage enrollment packages must be signed with a Developer ID Installer "
                       "certificate. Pick one here, or sign the unsigned package later with "
                       "productsign."),
        Tokens::help(), ToneLabel::tertiary(), this);
    help->setWordWrap(true);
    column->addWidget(help);

    m_resultLabel = new ToneLabel({}, Tokens::help(), ToneLabel::fixed(Tokens::success()), this);
    m_resultLabel->setObjectName(QStringLiteral("branding.result"));
    m_resultLabel->setWordWrap(true);
    m_resultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_resultLabel);

    column->addStretch(1); // a taller sheet keeps its rows together and the buttons at the foot
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new LookButton(QStringLiteral("Close"), LookButton::Style::bordered);
    close->setObjectName(QStringLiteral("branding.close"));
    close->setAutoDefault(false);
    m_buildButton = new LookButton(QStringLiteral("Build PKG…"), LookButton::Style::prominent);
    m_buildButton->setObjectName(QStringLiteral("branding.build"));
    m_buildButton->setAutoDefault(false);
    buttons->addWidget(close);
    buttons->addWidget(m_buildButton);
    column->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_buildButton, &QPushButton::clicked, this, &BrandingPackageSheet::build);

    // A Mac that already holds a file starts with its row resolved to that file.
    for (const LocalAssetReference& reference : references())
        if (!m_sources.contains(reference.targetPath) && QFileInfo::exists(reference.targetPath))
            m_sources.insert(reference.targetPath, reference.targetPath);

    // The keychain query runs a command; keep it off the GUI thread.
    auto* watcher = new QFutureWatcher<QStringList>(this);
    // The slot runs on the GUI thread once the result is there, so result() does not block. The
    // sheet is both parent and context: if it goes before the query ends, nothing is called.
    connect(watcher, &QFutureWatcher<QStringList>::finished, this, [this, watcher] {
        setIdentities(watcher->result());
        watcher->deleteLater();
    });
    // Set after the connection, so that a query which ends at once is still reported. The function
    // object is copied into the task, which therefore does not touch the sheet.
    watcher->setFuture(QtConcurrent::run(m_packaging.identities));

    // An edit to any of these three parts may add or drop a path. showRows compares the lists
    // itself, so an edit that leaves the paths alone costs no rebuild.
    for (auto signal : {&ProjectModel::setupManagerChanged, &ProjectModel::setupChecklistChanged,
                        &ProjectModel::welcomeChanged})
        connect(&m_model, signal, this, &BrandingPackageSheet::showRows);
    showRows();
}

// open() returns at once instead of running an event loop of its own, so the caller gets the sheet
// while it is on screen. The sheet deletes itself when closed; a caller that keeps the pointer
// needs a guarded one, such as QPointer.
BrandingPackageSheet* BrandingPackageSheet::present(ProjectModel& model, FilePanels& panels,
                                                    BrandingPackaging packaging, QWidget* parent) {
    auto* sheet = new BrandingPackageSheet(model, panels, std::move(packaging), parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

// Reads the model on each call rather than a kept copy, so the button's state and the check in
// build go by the project as it is now. m_shownReferences only records what the rows were made
// from.
QList<LocalAssetReference> BrandingPackageSheet::references() const {
    return BrandingPackageBuilder::references(m_model);
}

// False for an empty list, as there would be nothing to package, and false as soon as one target
// has no source. Sources are keyed by target path, so two references to the same path need only
// one pick.
bool BrandingPackageSheet::allResolved() const {
    const QList<LocalAssetReference> refs = references();
    if (refs.isEmpty())
        return false;
    for (const LocalAssetReference& r : refs)
        if (!m_sources.contains(r.targetPath))
            return false;
    return true;
}

// An organization of "A/B" gives "00-A-B Branding.pkg" and an empty one gives "00-Branding.pkg".
// The leading "00-" is what lets the package sort first, as the success message promises.
QString BrandingPackageSheet::proposedFileName() const {
    const QString organization = m_model.metadata().organization;
    QString name =
        QStringLiteral("00-") +
        (organization.isEmpty() ? QStringLiteral("Branding") : organization + QStringLiteral(" Branding")) +
        QStringLiteral(".pkg");
    // A slash in the organization would otherwise be read as a folder separator in the proposed
    // path.
    return name.replace(QLatin1Char('/'), QLatin1Char('-'));
}

// Refills the box and keeps the current choice by its text, as its index may differ in the new
// list. A choice that is no longer listed falls back to the unsigned entry.
void BrandingPackageSheet::setIdentities(const QStringList& identities) {
    m_identities = identities;
    // clear() moves the current index to -1, and the connected slot would then empty m_identity
    // before it is looked up below. With the signals blocked, m_identity has to be kept in step by
    // hand.
    const QSignalBlocker block(m_signing);
    m_signing->clear();
    m_signing->addItem(QStringLiteral("Unsigned (sign later)"), QString());
    for (const QString& identity : identities)
        m_signing->addItem(identity, identity);
    const int keep = m_identity.isEmpty() ? 0 : m_signing->findData(m_identity);
    m_signing->setCurrentIndex(keep < 0 ? 0 : keep);
    // findData gives -1 for an identity that is gone. Without this the box would show the unsigned
    // entry while build still asked for the old certificate.
    if (keep < 0)
        m_identity.clear();
}

// Rebuilds the rows only if the references differ from those shown, then gives each row its
// current source, and sizes the list last. Row i belongs to refs[i], because both follow the order
// of the same list.
void BrandingPackageSheet::showRows() {
    const QList<LocalAssetReference> refs = references();
    if (refs != m_shownReferences || m_rowWidgets.size() != refs.size()) {
        // Rows go only when the project's paths change, never under a click.
        LayoutItems::clear(m_rows);
        m_rowWidgets.clear();
        for (const LocalAssetReference& reference : refs) {
            auto* row = new ReferenceRow(reference, m_rows->parentWidget());
            // The reference is captured by value: refs ends with this call, while the button lives
            // on.
            connect(row->choose, &QPushButton::clicked, this, [this, reference] { choose(reference); });
            m_rows->addWidget(row);
            m_rowWidgets.append(row);
        }
        m_rows->addStretch();
        m_shownReferences = refs;
    }
    for (int i = 0; i < refs.size(); ++i) {
        const QString& target = refs[i].targetPath;
        // The header stores plain QWidget pointers because ReferenceRow is local to this source
        // file. The loop above is the only place that fills the list, so the cast holds.
        static_cast<ReferenceRow*>(m_rowWidgets[i])
            ->showSource(m_sources.contains(target) ? std::optional(m_sources.value(target)) : std::nullopt);
    }
    m_list->setVisible(!refs.isEmpty());
    m_empty->setVisible(refs.isEmpty());
    // As tall as its rows, up to the limit; beyond that it scrolls.
    m_list->setFixedHeight(qMin(260, m_rows->parentWidget()->sizeHint().height()));
    // Comes last because refresh measures the whole sheet and needs the list's new height.
    refresh();
}

// Puts the state fields on screen and changes none of them, so it can be called at any time and
// more than once.
void BrandingPackageSheet::refresh() {
    m_resultLabel->setVisible(m_result.has_value());
    m_resultLabel->setText(m_result.value_or(QString()));
    m_resultLabel->setColor(ToneLabel::fixed(m_isError ? Tokens::error() : Tokens::success()));
    m_buildButton->setText(m_building ? QStringLiteral("Building…") : QStringLiteral("Build PKG…"));
    // The two conditions change in different places: the sources in choose and on project edits,
    // m_building in build and its finished handler. Each of these paths ends here, so the button
    // cannot lag behind.
    m_buildButton->setEnabled(allResolved() && !m_building);
    // The sheet's least height leaves out what its wrapped texts need at its width: a source
    // line on each row and then an error laid the last row under the Signing row. The sheet
    // is as tall as its content at its fixed width, now and after every change.
    const int needed = heightForWidth(width());
    // heightForWidth gives -1 when the layout's height does not depend on its width, hence the
    // test. The sheet grows but does not shrink by itself: at a height of 420 and a need of 500 it
    // becomes 500; if the need then falls to 450, only the minimum drops.
    if (needed > 0) {
        setMinimumHeight(needed);
        if (height() < needed)
            resize(width(), needed);
    }
}

// Stores the pick under the target path, so a second pick for that path replaces the first. A
// cancelled panel leaves the earlier pick as it was.
void BrandingPackageSheet::choose(const LocalAssetReference& reference) {
    const QString title = QStringLiteral("Choose the file for ") + reference.targetPath;
    FilePanels::OpenRequest request;
    request.title = title;
    request.directory = QDir::homePath();
    // Images, PDF, RTF, RTFD, plain text and movies first; any file is data.
    request.nameFilters = {
        QStringLiteral("Images, documents and movies (*.png *.jpg *.jpeg *.gif *.heic *.tiff *.tif "
                       "*.icns *.pdf *.rtf *.rtfd *.txt *.mov *.mp4 *.m4v)"),
        QStringLiteral("All files (*)")};
    const std::optional<QString> picked = m_panels.openOne(this, request);
    if (!picked)
        return;
    m_sources.insert(reference.targetPath, *picked);
    showRows();
}

// Checks the sources and the tools, asks for a destination, starts the worker and returns while it
// runs. The first test repeats the button's condition because this method is public. buildFinished
// follows only a build that was started: a missing tool or a cancelled panel ends the call without
// it.
void BrandingPackageSheet::build() {
    if (m_building || !allResolved())
        return;
    // A Mac without the packaging tools (or this system) can't build: say so before the
    // user picks a place for a package that will never be written.
    if (m_packaging.missingTool)
        if (const std::optional<QString> missing = m_packaging.missingTool(!m_identity.isEmpty())) {
            // The check is told whether an identity is chosen, since signing may need a tool of
            // its own. Its text becomes the error line unchanged.
            m_isError = true;
            m_result = *missing;
            refresh();
            return;
        }
    const QString proposed = proposedFileName();
    FilePanels::SaveRequest save;
    save.title = QStringLiteral("Save branding package");
    save.proposedName = proposed;
    save.directory = QDir::homePath();
    save.nameFilters = {QStringLiteral("Installer packages (*.pkg)")};
    save.defaultSuffix = QStringLiteral("pkg");
    const std::optional<QString> destination = m_panels.save(this, save);
    if (!destination || destination->isEmpty())
        return;
    // Until the finished handler clears this flag the button stays off, so a sheet runs one build
    // at a time. The earlier result is dropped only now, so cancelling the save panel leaves it
    // readable.
    m_building = true;
    m_result.reset();
    refresh();

    BrandingPackageBuilder::BuildRequest request;
    // All the worker needs is copied into the request here, on the GUI thread. The model and the
    // sheet's fields may change, or be gone, while the build runs.
    request.sources = m_sources;
    // A prefix of "a.b" gives the identifier "a.b.branding".
    request.identifier = m_model.metadata().identifierPrefix + QStringLiteral(".branding");
    request.version = QStringLiteral("1.0");
    if (!m_identity.isEmpty())
        request.signingIdentity = m_identity;
    request.destination = *destination;
    const auto builder = m_packaging.build;
    // Kept for the result text, as the user may choose another identity while the build runs.
    const bool signedBuild = request.signingIdentity.has_value();
    const QString fileName = QFileInfo(*destination).fileName();

    // The watcher belongs to the sheet: once the sheet is gone the package is
    // still written, and nobody is told.
    auto* watcher = new QFutureWatcher<Outcome>(this);
    // Clears m_building before refresh so that the button comes back, and emits buildFinished
    // last, so that a listener already finds result() and isError() set.
    connect(watcher, &QFutureWatcher<Outcome>::finished, this, [this, watcher, signedBuild, fileName] {
        const Outcome outcome = watcher->result();
        watcher->deleteLater();
        m_building = false;
        m_isError = outcome.failed;
        m_result = outcome.failed
                       ? outcome.message
                       : QStringLiteral("Wrote ") + fileName +
                             (signedBuild ? QStringLiteral(" (signed)") : QStringLiteral(" (unsigned)")) +
                             QStringLiteral(
                                 ". Add it to the PreStage alongside Setup Manager (or install it before "
                                 "Setup Checklist); it sorts first, so the files are in place before the app "
                                 "launches.");
        refresh();
        emit buildFinished();
    });
    watcher->setFuture(QtConcurrent::run([builder, request]() -> Outcome {
        try {
            // The returned text is dropped: a builder reports failure by throwing an exception
            // derived from std::exception, and a plain return counts as success.
            builder(request);
            return {};
        } catch (const std::exception& e) { // a worker thread must hand back every failure
            return {true, userFacingText(e)};
        }
    }));
}
