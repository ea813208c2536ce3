// The application shell's views.
#include "Gallery.h"

#include "app/DocumentController.h"
#include "app/HomeView.h"
#include "app/PathSwitcher.h"
#include "app/PlumoraApp.h"
#include "app/PlumoraDocument.h"
#include "app/ProjectWindow.h"
#include "app/main/Composition.h"
#include "catalog_io/Templates.h"
#include "look/Eyebrow.h"
#include "look/GlassBackdrop.h"
#include "look/GlassCard.h"
#include "look/ImportResultBanner.h"
#include "look/KindBadge.h"
#include "look/LookButton.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/ProjectModel.h"
#include "services/JamfProConnections.h"

#include <QGridLayout>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Fills the shared recents list with seven paths chosen to differ: a name with a dot inside it, a
// deep folder, one in /tmp and several directly under one home. The list belongs to the
// documents() of Gallery::app(), so setApp() must have run before this is called.
QWidget* homeWithRecents() {
    auto& docs = Gallery::app().documents();
    // The gallery makes each view twice, light then dark, in one process. Clearing first starts
    // both pictures from the same list, whatever an earlier view noted.
    docs.clearRecents();
    for (const char* path :
         {"/home/admin/Projects/Archive/Old Onboarding.plumora", "/home/admin/Desktop/Spring.rollout.plumora",
          "/home/admin/Projects/Clients/Northwind/very/deep/folder/structure/Lab Macs.plumora",
          "/tmp/Test.plumora", "/home/admin/Staff.plumora", "/home/admin/Students.plumora",
          "/home/admin/Kiosk.plumora"})
        docs.noteRecent(QString::fromLatin1(path));
    return new HomeView(Gallery::app().documents(), JamfProConnections::shared());
}

// Empties the shared list itself rather than counting on running before homeWithRecents(), so the
// picture doesn't depend on the order of registration or on the name filter.
QWidget* homeEmpty() {
    Gallery::app().documents().clearRecents();
    return new HomeView(Gallery::app().documents(), JamfProConnections::shared());
}

// Two domains and two warnings, enough for the banner. The domains carry default values here; the
// project-window view puts its model's values under the same keys before applying the result.
ImportProfileResult warningsResult() {
    ImportProfileResult r;
    r.fileName = QStringLiteral("Onboarding.mobileconfig");
    r.domains.insert(Domain::welcome, {});
    r.domains.insert(Domain::setupManager, {});
    r.warnings = {QStringLiteral("The profile was signed; the signature was removed for editing. Jamf Pro "
                                 "signs profiles again on upload."),
                  QStringLiteral("Skipped an unknown payload of type com.example.other.")};
    return r;
}

QWidget* banner(const ImportProfileResult& r) {
    auto* w = new QWidget;
    // A fixed width is both minimum and maximum, so the gallery's later resize to the size hint
    // can change the height but not these 900 pixels.
    w->setFixedWidth(900);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // The banner's callback is empty, as there is nothing behind it in the gallery to act on.
    l->addWidget(new ImportResultBanner(r, [] {}));
    l->addStretch();
    return w;
}

QWidget* lookSampler() {
    auto* w = new GlassBackdrop;
    w->setFixedSize(640, 300);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(14);
    auto* switchers = new QHBoxLayout;
    switchers->addWidget(new PathSwitcher(AppPath::tools));
    switchers->addSpacing(24);
    switchers->addWidget(new PathSwitcher(AppPath::ondrel));
    switchers->addStretch();
    col->addLayout(switchers);
    auto* buttons = new QHBoxLayout;
    // Three sizes by two styles give six buttons in the row. The plain style is added once after
    // them, at the constructor's default size.
    for (auto size : {LookButton::Size::large, LookButton::Size::regular, LookButton::Size::small}) {
        buttons->addWidget(new LookButton(QStringLiteral("Prominent"), LookButton::Style::prominent, size));
        buttons->addWidget(new LookButton(QStringLiteral("Bordered"), LookButton::Style::bordered, size));
    }
    auto* plain = new LookButton(QStringLiteral("Plain"), LookButton::Style::plain);
    buttons->addWidget(plain);
    buttons->addStretch();
    col->addLayout(buttons);
    auto* badges = new QHBoxLayout;
    badges->addWidget(new Eyebrow(QStringLiteral("Recent Ondrel projects")));
    badges->addWidget(new KindBadge(QStringLiteral("Last used"), Tokens::success()));
    badges->addWidget(new KindBadge(QStringLiteral("Shell"), QStringLiteral("#0A84FF")));
    // The same digits as the badge before it but without the leading #, so the handling of a
    // malformed colour can be compared with the proper one.
    badges->addWidget(new KindBadge(QStringLiteral("Invalid hex"), QStringLiteral("0A84FF")));
    badges->addStretch();
    col->addLayout(badges);
    auto* card = new GlassCard(12);
    auto* cl = new QVBoxLayout(card);
    cl->setContentsMargins(16, 12, 16, 12);
    cl->addWidget(new ToneLabel(QStringLiteral("Row title"), Tokens::rowTitle(), ToneLabel::primary()));
    cl->addWidget(new ToneLabel(QStringLiteral("Row subtitle in the secondary colour"), Tokens::rowSubtitle(),
                                ToneLabel::secondary()));
    cl->addWidget(new ToneLabel(QStringLiteral("<key>mono</key>"), Tokens::mono(), ToneLabel::tertiary()));
    col->addWidget(card);
    col->addStretch();
    return w;
}

// Every symbol of the table, to check a new entry's drawing.
QWidget* symbolSheet() {
    auto* w = new GlassBackdrop;
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(16, 16, 16, 16);
    // A made-up name goes last, so the sheet also shows what SymbolView draws for a name it is not
    // expected to know.
    const QStringList names = Symbols::names() << QStringLiteral("no.such.symbol");
    int i = 0;
    for (const QString& name : names) {
        auto* cell = new QHBoxLayout;
        cell->addWidget(new SymbolView(name, 20, [](bool dark) { return Tokens::ink(dark); }));
        cell->addWidget(new ToneLabel(name, Tokens::help(), ToneLabel::secondary()));
        // Fills four columns row by row: the seventh name has i = 6 and lands in row 1, column 2,
        // counting from 0.
        grid->addLayout(cell, i / 4, i % 4);
        ++i;
    }
    return w;
}

// The initialiser runs the lambda for its side effect; the bool only gives it something to
// initialise. No view is built here, since widgets need the QApplication that main() creates
// later: only the functions are stored. The list is a static inside entries(), so it exists at the
// first add() whichever source file is initialised first. A name becomes the file name, as in
// symbols-light.png and symbols-dark.png.
const bool registered = [] {
    Gallery::add(QStringLiteral("symbols"), symbolSheet);
    Gallery::add(QStringLiteral("home-empty"), homeEmpty);
    Gallery::add(QStringLiteral("home-recents"), homeWithRecents);
    Gallery::add(QStringLiteral("look-sampler"), lookSampler);
    // The window as the program makes it: the editor's content from the composition root on
    // a project of the sample templates.
    Gallery::add(QStringLiteral("project-window"), [] {
        auto* document = new PlumoraDocument(&Gallery::app());
        document->setUntitledName(QStringLiteral("Untitled"));
        // The model is filled before the window is made, so the editor's content is created on a
        // project that already has its templates.
        ProjectModel& model = document->model();
        model.setSetupManager(Templates::sampleSetupManager(MDMTarget::jamfPro));
        model.setSetupChecklist(Templates::sampleChecklist());
        model.setWelcome(Templates::sampleWelcome());
        auto* w = new ProjectWindow(document, &Gallery::app().documents(), &Gallery::app(),
                                    &Composition::editorContent);
        // An import with warnings, as a real one of the same project leaves it.
        ImportProfileResult imported = warningsResult();
        // These replace the default values from warningsResult() with what the project holds, and
        // must be set before applyImport(), which would otherwise be handed blank settings for
        // both domains.
        imported.domains.insert(Domain::welcome, model.welcome());
        imported.domains.insert(Domain::setupManager, model.setupManager());
        w->applyImport(imported);
        return w;
    });
    Gallery::add(QStringLiteral("import-banner-warnings"), [] { return banner(warningsResult()); });
    Gallery::add(QStringLiteral("import-banner-failure"), [] {
        // A failure takes the same route through banner() as the warnings do; only the way the
        // result is built differs.
        return banner(ImportProfileResult::failed(
            QStringLiteral("Broken.plist"), QStringLiteral("Expected a <plist> with a top-level <dict>.")));
    });
    return true;
}();

} // namespace
