// The tools window: gallery, tiles, rail, palette, scratchpad and welcome sheet.
#include "Gallery.h"
#include "GalleryTools.h"

#include "app/PathSwitcher.h"
#include "look/GlassBackdrop.h"
#include "look/LookButton.h"
#include "platform/Defaults.h"
#include "platform/LanguageModel.h"
#include "platform/UserDefaults.h"
#include "tools/shell/BrisvaleBanner.h"
#include "tools/shell/Scratchpad.h"
#include "tools/shell/ScratchpadView.h"
#include "tools/shell/ToolAsk.h"
#include "tools/shell/ToolAssistant.h"
#include "tools/shell/ToolGallery.h"
#include "tools/shell/ToolPalette.h"
#include "tools/shell/ToolPicks.h"
#include "tools/shell/ToolRail.h"
#include "tools/shell/ToolStatus.h"
#include "tools/shell/ToolkitToolbar.h"
#include "tools/shell/ToolkitView.h"
#include "tools/shell/WelcomeView.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

// Registers pictures of the tools window and its parts: the tile gallery, rail, palette,
// scratchpad and welcome sheet. Helper functions build each widget from made-up but fixed content,
// so repeated runs show the same thing. Whatever is saved goes to a freshly numbered path in one
// temporary folder, while the three tool statuses are shared between entries. A small language
// model that answers at once, or never, takes the place of a real one except where the system
// model itself is asked for.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Only makes up a path; creating the file is up to the caller. The counter is shared by all names,
// giving for instance 1-Scratchpad.json and then 2-defaults.plist, so no two calls collide. A name
// with a slash, such as none/TCC.db, becomes 3-none/TCC.db, inside a folder that doesn't exist.
QString freshPath(const QString& name) {
    static int n = 0;
    return folder().filePath(QStringLiteral("%1-%2").arg(++n).arg(name));
}

// A model that answers every question at once with the same picks, or never.
class GalleryModel : public LanguageModel {
public:
    explicit GalleryModel(bool answers) : m_answers(answers) {}
    Availability availability() const override { return Availability::available; }
    // The instructions are ignored, and each session takes its own copy of the answer flag.
    std::unique_ptr<LanguageModelSession> makeSession(const QString&) override {
        return std::make_unique<Session>(m_answers);
    }

private:
    class Session : public LanguageModelSession {
    public:
        explicit Session(bool answers) : m_answers(answers) {}
        void prewarm(const QString&) override {}
        // The question and schema are ignored too, so every query gets the same two picks. The
        // tool names in them are plain strings that have to match real tools, here wifiRoamTest
        // and networkCheck.
        QCoro::Task<QJsonObject> respond(QString, GenerationSchema, bool) override {
            if (!m_answers) {
                static Completion never;
                // Suspends here for good, so the co_return below is reached only by a model that
                // answers. The object has no state, so all waiting questions can share the one
                // static.
                co_await never;
            }
            co_return ToolPicks{
                {{QStringLiteral("wifiRoamTest"),
                  QStringLiteral("Logs Wi-Fi while someone walks the path where it drops, so the "
                                 "wireless team can see the roam.")},
                 {QStringLiteral("networkCheck"),
                  QStringLiteral("Shows whether Apple's hosts and your server are reachable.")}}}
                .content();
        }

    private:
        // Awaited by a question that never gets its answer.
        struct Completion {
            // False forces the suspension; true would let the coroutine run straight on to the
            // answer.
            bool await_ready() const { return false; }
            // The handle is dropped, so nothing can resume the question, and control goes back to
            // whoever asked it.
            void await_suspend(std::coroutine_handle<>) {}
            void await_resume() {}
        };
        bool m_answers;
    };
    bool m_answers;
};

// Nothing in these entries sets a badge or a state on it, so it stands for a window in which no
// check has run.
ToolStatus& emptyStatus() {
    static ToolStatus status;
    return status;
}

// Filled once on first use, then shared by the gallery, palette and window entries, so a change
// made through one would show in the others. The badges cover the four tones used here: bad, warn,
// ok and info. The fixed time keeps the picture the same on every run.
ToolStatus& checkedStatus() {
    static ToolStatus* status = [] {
        auto* s = new ToolStatus;
        s->setBadge(Tool::securityPosture, {QStringLiteral("Firewall off"), ToolBadge::Tone::bad});
        s->setBadge(Tool::macHealth, {QStringLiteral("Disk 80% full"), ToolBadge::Tone::warn});
        s->setBadge(Tool::networkCheck, {QStringLiteral("All hosts reachable"), ToolBadge::Tone::ok});
        s->setBadge(Tool::fileVault, {QStringLiteral("Encrypting"), ToolBadge::Tone::info});
        s->setBadge(Tool::enrollment, {QStringLiteral("ADE enrolled"), ToolBadge::Tone::ok});
        s->setBadge(Tool::psso, {QStringLiteral("Not registered"), ToolBadge::Tone::info});
        s->setQuick(ToolStatus::QuickState::doneAt(QDateTime(QDate(2026, 3, 4), QTime(9, 41))));
        return s;
    }();
    return *status;
}

// Has no badges and no finish time, only the running state, so it shows the checks before any
// result is in.
ToolStatus& runningStatus() {
    static ToolStatus* status = [] {
        auto* s = new ToolStatus;
        s->setQuick({ToolStatus::QuickState::running, {}});
        return s;
    }();
    return *status;
}

// No margins and no stretch, so the content fills the whole backdrop. The size is a minimum and
// not a fixed size, so content that needs more room can still grow.
QWidget* onBackdrop(QWidget* content, QSize size) {
    auto* w = new GlassBackdrop;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content);
    w->setMinimumSize(size);
    return w;
}

// Shared by the gallery, palette and rail entries. It is defined above the registrations so that
// it is constructed before them.
const QList<Tool> favorites{Tool::showMeYourID, Tool::computerLookup, Tool::securityPosture,
                            Tool::logCollector};

// The default width gives the normal window; the one-column entry passes 520 to force the narrow
// arrangement. The height of 1500 leaves room for the tiles.
QWidget* gallery(ToolStatus& status, bool fullDiskAccess, int width = 1120) {
    return onBackdrop(new ToolGallery(status, favorites, fullDiskAccess), {width, 1500});
}

// Each call gets a path of its own, so an unfilled pad has no earlier file to load and a filled
// one can't leak into the next entry. IDs and times are constants, and the second file name is
// long on purpose, to show how the row copes with it.
Scratchpad* pad(bool filled) {
    auto* scratchpad = new Scratchpad(freshPath(QStringLiteral("Scratchpad.json")));
    if (filled) {
        scratchpad->keep({QStringLiteral("00000000-0000-4000-8000-000000000001"),
                          QStringLiteral("SecurityPosture-2026-03-04.txt"),
                          QStringLiteral("Security Posture"), QStringLiteral("FileVault: On"),
                          QDateTime(QDate(2026, 3, 4), QTime(9, 12))});
        scratchpad->keep(
            {QStringLiteral("00000000-0000-4000-8000-000000000002"),
             QStringLiteral("NetworkCheck-2026-03-04-with-a-rather-long-name-for-the-ticket.txt"),
             QStringLiteral("Network Check"), QStringLiteral("All hosts reachable"),
             QDateTime(QDate(2026, 3, 4), QTime(9, 40))});
        scratchpad->setNotes(QStringLiteral("Serial C02XK1ABJG5H. User says Wi-Fi drops near the lifts."));
    }
    return scratchpad;
}

// With failing set, the pad from pad() is replaced by one that can't save, so filled has no effect
// on what is shown.
QWidget* scratchpadPanel(bool filled, bool copied, bool failing) {
    Scratchpad* scratchpad = pad(filled);
    if (failing) {
        // A plain file where its folder should be: the next save fails.
        auto* blocked =
            new Scratchpad(freshPath(QStringLiteral("blocker")) + QStringLiteral("/Scratchpad.json"));
        // For a pad at 5-blocker/Scratchpad.json this is the path 5-blocker, the folder the pad
        // would need. Opening it for writing makes it an ordinary file, and that has to happen
        // before setNotes() sets off the save.
        QFile blocker(QFileInfo(blocked->filePath()).absolutePath());
        blocker.open(QIODevice::WriteOnly);
        blocker.close();
        blocked->setNotes(QStringLiteral("Ticket 4411"));
        scratchpad = blocked;
    }
    auto* view = new ScratchpadView(*scratchpad);
    scratchpad->setParent(view);
    if (copied)
        view->findChildren<LookButton*>(QStringLiteral("scratch.copy")).first()->click();
    return onBackdrop(view, {300, 640});
}

// Puts the palette over a real tile gallery, as in the window. The system model takes precedence
// over answers, and in that case no question is asked here, so the entry shows just what the
// palette makes of that model.
QWidget* palette(const QString& query, bool answers, bool systemModel, bool submit = false) {
    auto* host = new QWidget;
    host->setMinimumSize(900, 620);
    // Static because the palettes work on references to these models, which must still exist after
    // this function returns.
    static GalleryModel answering(true);
    static GalleryModel thinking(false);
    LanguageModel& model = systemModel ? LanguageModel::system() : (answers ? answering : thinking);
    auto* backdrop = new GlassBackdrop(host);
    auto* under = new ToolGallery(checkedStatus(), favorites, true, backdrop);
    auto* l = new QVBoxLayout(backdrop);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(under);
    auto* outer = new QVBoxLayout(host);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(backdrop);
    auto* p = new ToolPalette(favorites, model, backdrop);
    // The palette is in no layout, so its geometry is set by hand. It has to match the host's
    // minimum size above, or part of the gallery would stay uncovered.
    p->setGeometry(0, 0, 900, 620);
    p->field()->setText(query);
    // Asks directly instead of waiting for the user. A query that doesn't count as plain language
    // is left to the ordinary search.
    if (!systemModel && ToolAsk::isPlainLanguage(query))
        p->assistant().ask(query);
    if (submit)
        QMetaObject::invokeMethod(p->field(), "returnPressed");
    p->raise();
    return host;
}

// Builds the whole window on a defaults file of its own. The preferences are written before the
// view is constructed, so it opens with them already in place.
ToolkitView* toolkit(bool openTool, bool scratchpadOpen) {
    auto* defaults = new UserDefaults(freshPath(QStringLiteral("defaults.plist")));
    // Marked as seen, so that the welcome sheet doesn't cover the window.
    Defaults::welcomeSeen.set(true, *defaults);
    Defaults::scratchpadOpen.set(scratchpadOpen, *defaults);
    // One string holds the list, with the tool names separated by vertical bars.
    Defaults::recentTools.set(QStringLiteral("psso|users|networkCheck|resets"), *defaults);
    static GalleryModel model(true);
    GalleryTools tools;
    tools.defaults = defaults;
    auto* view = new ToolkitView({tools.services(), checkedStatus(), *pad(true), model, FullDiskAccess()});
    view->toolbar()->setPathSwitcher(new PathSwitcher(AppPath::tools));
    defaults->setParent(view);
    if (openTool)
        view->open(Tool::macHealth);
    view->setMinimumSize(1120, 760);
    return view;
}

const bool registered = [] {
    Gallery::add(QStringLiteral("tools-gallery-idle"), [] { return gallery(emptyStatus(), false); });
    Gallery::add(QStringLiteral("tools-gallery-running"), [] { return gallery(runningStatus(), false); });
    Gallery::add(QStringLiteral("tools-gallery-checked"), [] { return gallery(checkedStatus(), true); });
    Gallery::add(QStringLiteral("tools-gallery-one-column"),
                 [] { return gallery(checkedStatus(), true, 520); });
    Gallery::add(QStringLiteral("tools-banner-narrow"), [] {
        auto* button = new LookButton(QStringLiteral("Run Again"), LookButton::Style::bordered);
        button->setSymbol(QStringLiteral("bolt.fill"));
        auto* banner = new BrisvaleBanner(QStringLiteral("Checked at 09:41"), button);
        return onBackdrop(banner, {480, 100});
    });
    Gallery::add(QStringLiteral("tools-rail"), [] {
        return onBackdrop(new ToolRail(Tool::psso, favorites, {Tool::psso, Tool::users, Tool::wifiRoamTest}),
                          {68, 760});
    });
    Gallery::add(QStringLiteral("tools-palette-empty"), [] { return palette(QString(), true, false); });
    Gallery::add(QStringLiteral("tools-palette-word"),
                 [] { return palette(QStringLiteral("profile"), true, false); });
    Gallery::add(QStringLiteral("tools-palette-no-match"),
                 [] { return palette(QStringLiteral("zzqx"), true, false); });
    Gallery::add(QStringLiteral("tools-palette-answered"),
                 [] { return palette(QStringLiteral("wifi keeps dropping near the lifts"), true, false); });
    // Here answers is false, so the question stays pending and the palette remains in its waiting
    // state.
    Gallery::add(QStringLiteral("tools-palette-thinking"), [] {
        return palette(QStringLiteral("wifi keeps dropping near the lifts"), false, false, true);
    });
    Gallery::add(QStringLiteral("tools-palette-unavailable"),
                 [] { return palette(QStringLiteral("wifi keeps dropping near the lifts"), false, true); });
    Gallery::add(QStringLiteral("tools-scratchpad-empty"),
                 [] { return scratchpadPanel(false, false, false); });
    Gallery::add(QStringLiteral("tools-scratchpad-outputs"),
                 [] { return scratchpadPanel(true, true, false); });
    // Outputs saved while the panel is open show at once, under the ones already there.
    Gallery::add(QStringLiteral("tools-scratchpad-saved-while-open"), [] {
        Scratchpad* scratchpad = pad(true);
        auto* view = new ScratchpadView(*scratchpad);
        scratchpad->setParent(view);
        QWidget* shown = onBackdrop(view, {300, 640});
        // Shown before the next output is kept; the other way round, the output would already be
        // there when the panel appeared and the live update would go untested.
        shown->show();
        scratchpad->keep({QStringLiteral("00000000-0000-4000-8000-000000000003"),
                          QStringLiteral("Users-2026-03-04.txt"), QStringLiteral("Users"),
                          QStringLiteral("alice, bob"), QDateTime(QDate(2026, 3, 4), QTime(9, 55))});
        return shown;
    });
    Gallery::add(QStringLiteral("tools-scratchpad-save-failed"),
                 [] { return scratchpadPanel(false, false, true); });
    Gallery::add(QStringLiteral("tools-welcome-off"),
                 [] { return new WelcomeView(FullDiskAccess(QString())); });
    // A system without the permission (Linux): nothing to turn on.
    Gallery::add(QStringLiteral("tools-welcome-none"),
                 [] { return new WelcomeView(FullDiskAccess(freshPath(QStringLiteral("none/TCC.db")))); });
    Gallery::add(QStringLiteral("tools-welcome-on"), [] {
        // freshPath() only names the file, so opening it for writing is what creates it. The file
        // is empty: being there and readable is what this entry relies on.
        const QString probe = freshPath(QStringLiteral("TCC.db"));
        QFile file(probe);
        file.open(QIODevice::WriteOnly);
        return new WelcomeView(FullDiskAccess(probe));
    });
    Gallery::add(QStringLiteral("tools-window-gallery"), [] { return toolkit(false, false); });
    Gallery::add(QStringLiteral("tools-window-page"), [] { return toolkit(true, true); });
    // The palette is opened on top of a tool page, and the query is typed only afterwards, into
    // the palette's own field.
    Gallery::add(QStringLiteral("tools-window-palette"), [] {
        ToolkitView* view = toolkit(true, false);
        view->openPalette();
        view->commandPalette()->field()->setText(QStringLiteral("net"));
        return view;
    });
    return true;
}();

} // namespace
