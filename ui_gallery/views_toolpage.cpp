// The tool-page kit: cards, confirm buttons and the output box.
#include "Gallery.h"
#include "GalleryTools.h"

#include "look/Card.h"
#include "look/ConfirmButton.h"
#include "look/GlassBackdrop.h"
#include "look/LookButton.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "toolkit/OutputBox.h"
#include "toolkit/ToolCatalogue.h"
#include "toolkit/ToolContext.h"
#include "toolkit/ToolPage.h"
#include "tools/shell/Tool.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Registers pictures of the tool-page parts: whole pages, a set of cards, and the output box in
// its different states. Each entry is a factory that builds a fresh widget, and the sample text
// below feeds most of the boxes. Loose parts go through onBackdrop() to get a background and
// margins, while page() assembles a full tool page on its own defaults file. States such as a
// search or a failed save are reached by driving the finished box before it is handed over.
const QString sampleOutput = QStringLiteral(
    "Safari  17.4.1\nBundle ID: com.apple.Safari\nTeam ID: (Apple)\nNotarized: yes · arm64, x86_64\n\n"
    "Slack  4.38.125\nBundle ID: com.tinyspeck.slackmacgap\nTeam ID: BQR82RBBHL\nNotarized: yes · arm64\n\n"
    "Zoom  6.0.2\nBundle ID: us.zoom.xos\nTeam ID: BJ4HAAB9B3\nNotarized: yes · arm64");

// The stretch takes up the spare height, so short content stays at the top instead of being spread
// out. Margins of 24 on both sides leave the content 48 less than the given width: 720 leaves 672.
// The layout makes the backdrop the content's parent, so both are deleted together.
QWidget* onBackdrop(QWidget* content, int width) {
    auto* w = new GlassBackdrop;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(24, 24, 24, 24);
    l->addWidget(content);
    l->addStretch(1);
    w->resize(width, 360);
    return w;
}

// The file name and its date are fixed, so the picture doesn't change from day to day. A box
// starts with this name, and the failed-save entry replaces it.
OutputBox* box(const QString& text, bool searchable = true) {
    return new OutputBox({text, QStringLiteral("apps-2026-12-31.txt"),
                          QStringLiteral("Run the scan to list the installed apps."),
                          QStringLiteral("Installed apps"), searchable});
}

QWidget* cards() {
    auto* column = new QWidget;
    auto* l = new QVBoxLayout(column);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(16);
    auto* row = new QWidget;
    auto* rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(new ConfirmButton(QStringLiteral("Restart"), Tokens::error(), [] {}));
    auto* armed = new ConfirmButton(QStringLiteral("Show LAPS Password"), Tokens::warning(), [] {});
    // One click made in advance shows this button in its state after the first press, beside an
    // untouched one. Both actions are empty, so a further click runs nothing.
    armed->click();
    rl->addWidget(armed);
    auto* plain = new LookButton(QStringLiteral("Run"), LookButton::Style::bordered);
    rl->addWidget(plain);
    rl->addStretch(1);
    auto* titled = new Card(QStringLiteral("Actions"));
    titled->addContent(
        new ToneLabel(QStringLiteral("Restarts unlock FileVault once, then the Mac starts as usual."),
                      Tokens::field(), ToneLabel::secondary()));
    titled->addContent(row);
    l->addWidget(titled);
    l->addWidget(
        new Card(QString(), new ToneLabel(QStringLiteral("A card without a title starts with its content."),
                                          Tokens::field(), ToneLabel::primary())));
    return onBackdrop(column, 720);
}

// A page on defaults of its own, with the collapsed guides given; its header and guide are
// the tool's own, as the tools window shows them.
QWidget* page(Tool tool, const QString& collapsed) {
    static QTemporaryDir dir;
    static int n = 0;
    // The counter gives each page its own file, page-1.plist and then page-2.plist, so one entry's
    // collapsed guides can't carry over to the next. The static folder keeps those files until
    // exit.
    auto* defaults = new UserDefaults(dir.filePath(QStringLiteral("page-%1.plist").arg(++n)));
    // Both preferences are written before the page is constructed, so it starts out with them. The
    // favourite is securityPosture whichever tool is passed in.
    Defaults::favoriteTools.set(QStringLiteral("securityPosture"), *defaults);
    Defaults::collapsedGuides.set(collapsed, *defaults);
    auto* actions = new Card(QStringLiteral("Checks"));
    auto* row = new QHBoxLayout;
    row->addWidget(new LookButton(QStringLiteral("Run Checks"), LookButton::Style::prominent));
    row->addWidget(new ConfirmButton(QStringLiteral("Turn On Firewall"), Tokens::warning(), [] {}));
    row->addStretch(1);
    actions->addContent(row);
    GalleryTools tools;
    tools.defaults = defaults;
    ToolContext context(tools.services(), tool.info());
    auto* p = new ToolPage(context, actions);
    // The page uses these defaults for as long as it exists, so it takes ownership of them.
    defaults->setParent(p);
    p->addContent(box(sampleOutput));
    p->setMinimumSize(1000, 760); // the gallery renders at the size hint, at least this
    return p;
}

// Runs once during static initialization; the value true serves only to give the lambda a variable
// to initialize. The factories are stored here, not built.
const bool registered = [] {
    Gallery::add(QStringLiteral("toolpage-favorite"), [] { return page(Tool::securityPosture, QString()); });
    Gallery::add(QStringLiteral("toolpage-collapsed"),
                 [] { return page(Tool::securityPosture, QStringLiteral("securityPosture")); });
    Gallery::add(QStringLiteral("toolkit-cards"), cards);
    Gallery::add(QStringLiteral("output-empty"), [] { return onBackdrop(box(QString()), 760); });
    Gallery::add(QStringLiteral("output-text"), [] { return onBackdrop(box(sampleOutput), 760); });
    Gallery::add(QStringLiteral("output-search"), [] {
        OutputBox* b = box(sampleOutput);
        // The lower-case query is meant to find the "Slack" block of the sample. The copy is made
        // with that search still in place.
        b->findChild<QLineEdit*>(QStringLiteral("output.search"))->setText(QStringLiteral("slack"));
        b->copy();
        return onBackdrop(b, 760);
    });
    Gallery::add(QStringLiteral("output-no-match"), [] {
        OutputBox* b = box(sampleOutput);
        b->findChild<QLineEdit*>(QStringLiteral("output.search"))->setText(QStringLiteral("zebra"));
        return onBackdrop(b, 760);
    });
    Gallery::add(QStringLiteral("output-save-failed"), [] {
        OutputBox* b = box(sampleOutput);
        // The name points outside its folder, which is how this entry gets its refused save.
        b->setFileName(QStringLiteral("../refused.txt"));
        b->saveToDesktop();
        return onBackdrop(b, 760);
    });
    // The one call that passes false for searchable; the others rely on the default.
    Gallery::add(QStringLiteral("output-unsearchable"),
                 [] { return onBackdrop(box(sampleOutput, false), 760); });
    return true;
}();

} // namespace
