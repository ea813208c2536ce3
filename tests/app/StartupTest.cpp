/*
 * Drives application start from the stored startIn setting and the files given at launch, then
 * checks which windows and projects exist. Timed work goes through the fixture's scheduler, so
 * tests step the repeated settling passes by hand instead of waiting for them. Project files are
 * read in the background, so tests that open them at launch run the event loop until isOpening()
 * is false before looking at documents. The later tests check launch services, window decoration,
 * window sizes and placement on the screen.
 */
#include "AppFixture.h"

#include <QScreen>

#include "app/AppDelegate.h"
#include "app/HomeView.h"
#include "app/ProjectWindow.h"
#include "app/WindowOrder.h"
#include "catalog_io/ProjectDocument.h"
#include "model/ProjectModel.h"
#include "support/LargeConfiguration.h"

#include <QFileDialog>
#include <QTest>

namespace {

using Startup = AppFixture;

// A null value leaves the setting absent, which is a different case from storing some text.
void setStartIn(const char* value) {
    if (value)
        UserDefaults::standard().set(QStringLiteral("startIn"), ConfigValue(QString::fromUtf8(value)));
}

TEST_F(Startup, StartInDecidesTheUntitledProject) {
    struct Case {
        const char* startIn;
        // Only the exact text opens a project: other capitals or a trailing blank count as no
        // match, just like an unset value.
        bool untitled;
    } cases[] = {{nullptr, false},   {"ondrel", true}, {"Ondrel", false},
                 {"ondrel ", false}, {"tools", false}, {"home", false}};
    for (const Case& c : cases) {
        // Defaults persist between rounds, so they are cleared first; otherwise a round could read
        // the value of the one before.
        clearStandardDefaults();
        setStartIn(c.startIn);
        EXPECT_EQ(AppDelegate::shouldOpenUntitledFile(), c.untitled) << (c.startIn ? c.startIn : "(unset)");
    }
    clearStandardDefaults();
    UserDefaults::standard().set(QStringLiteral("startIn"), ConfigValue(true)); // not a string
    EXPECT_FALSE(AppDelegate::shouldOpenUntitledFile());
}

TEST_F(Startup, CreatingTheAppSwitchesWindowRestorationOff) {
    // Both settings start at the opposite of the expected values, so the checks can pass only if
    // creating the application writes them. No launch is needed for that.
    UserDefaults::standard().set(QStringLiteral("NSQuitAlwaysKeepsWindows"), ConfigValue(true));
    UserDefaults::standard().set(QStringLiteral("ApplePersistenceIgnoreState"), ConfigValue(false));
    startApp();
    EXPECT_EQ(UserDefaults::standard().value(QStringLiteral("NSQuitAlwaysKeepsWindows")), ConfigValue(false));
    EXPECT_EQ(UserDefaults::standard().value(QStringLiteral("ApplePersistenceIgnoreState")),
              ConfigValue(true));
}

TEST_F(Startup, SettlingRunsThirteenPassesAQuarterSecondApart) {
    startApp().launch();
    int passes = 1; // the first ran at launch
    // Each pass schedules the next, so exactly one delay of 250 ms is pending at a time. One pass
    // at launch and twelve timed ones make thirteen, spread over 12 × 250 ms = 3 seconds.
    while (scheduler->pending() > 0) {
        EXPECT_EQ(scheduler->delays(), QList<int>{250});
        scheduler->runPending();
        ++passes;
    }
    EXPECT_EQ(passes, 13);
}

TEST_F(Startup, WithoutStartInHomeStaysAndOpenPanelsAreCancelled) {
    startApp().launch();
    EXPECT_EQ(visibleWindows("home").size(), 1);
    EXPECT_TRUE(app->documents().documents().isEmpty());

    QFileDialog panel;
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.show();
    QFileDialog savePanel;
    savePanel.setAcceptMode(QFileDialog::AcceptSave);
    savePanel.show();
    // Runs the next settling pass, the step that looks for open panels. Both dialogs must already
    // be visible, and they differ only in their accept mode.
    scheduler->runPending();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.result(), QDialog::Rejected);
    EXPECT_TRUE(savePanel.isVisible()); // only open panels are cancelled
    EXPECT_EQ(visibleWindows("home").size(), 1);
}

TEST_F(Startup, OndrelOpensOneProjectAndKeepsClosingHome) {
    setStartIn("ondrel");
    startApp().launch();
    EXPECT_EQ(app->documents().documents().size(), 1);
    EXPECT_TRUE(visibleWindows("home").isEmpty());

    // One pass goes by before home returns, so closing it can't be a single action at launch; the
    // following pass has to do it again.
    scheduler->runPending();
    app->openWindow(QStringLiteral("home")); // the platform re-shows home a moment later
    scheduler->runPending();
    EXPECT_TRUE(visibleWindows("home").isEmpty());
    EXPECT_EQ(app->documents().documents().size(), 1); // a pass creates one only while none is open

    // With the last project closed while passes remain, the next pass makes a new one. The count
    // is back to one, not two, as the earlier document is gone.
    app->documents().closeAll();
    flush();
    scheduler->runPending();
    EXPECT_EQ(app->documents().documents().size(), 1);
    // Uses up the remaining passes. After that, home can be opened and stays, so a user who asks
    // for it later isn't fought by the start-up logic.
    scheduler->runAll();
    app->openWindow(QStringLiteral("home")); // after the last pass nothing acts on windows
    EXPECT_EQ(visibleWindows("home").size(), 1);
}

TEST_F(Startup, OndrelWithAFileGivenAtLaunchAddsNoUntitledProject) {
    setStartIn("ondrel");
    startApp();
    const QString path = file(QStringLiteral("Given.plumora"));
    PlumoraDocument seed;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(seed.fileData());
    // The file object lives to the end of the test, so it is closed here to get its buffered bytes
    // to disk before the launch reads them.
    f.close();

    app->launch({path});
    // Every settling pass runs while the file is still being read: none may add a project.
    scheduler->runAll();
    // Waiting this way keeps the event loop running, which lets the background reading deliver its
    // result. A plain sleep would block it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !app->documents().isOpening(); }));
    ASSERT_EQ(app->documents().documents().size(), 1);
    EXPECT_EQ(app->documents().documents().first()->displayName(), QStringLiteral("Given"));
    EXPECT_TRUE(visibleWindows("home").isEmpty());
}

// Takes raw bytes instead of a model, so a test can also write a file that isn't a valid project.
// Closing on return makes the content available to the next reader.
void writeProject(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Records, in order, the home window's first paint and each project window made.
struct LaunchOrder : QObject {
    explicit LaunchOrder(DocumentController& documents) {
        qApp->installEventFilter(this);
        // The signal may come more than once for one project, so a name is added only when first
        // seen. Two projects with the same display name would therefore appear as one.
        connect(&documents, &DocumentController::documentsChanged, this, [this, &documents] {
            for (PlumoraDocument* d : documents.documents())
                if (!events.contains(d->displayName()))
                    events.append(d->displayName());
        });
    }
    // Paint events may go to a child widget, so the window that contains it is checked by name.
    // Only the first paint is noted. Returning false passes the event on; true would swallow it
    // and leave widgets unpainted.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget &&
            widget->window()->objectName() == QLatin1String("home") &&
            !events.contains(QLatin1String("home painted")))
            events.append(QStringLiteral("home painted"));
        return false;
    }
    QStringList events;
};

// The projects given at launch are read off the GUI thread; their windows come after
// the home window's first frame, in the order given (a large file first still opens
// first), each in front, with the home window kept; one given twice opens once.
TEST_F(Startup, ProjectsGivenAtLaunchOpenAfterHomeHasPaintedInTheirOrder) {
    startApp();
    ProjectModel large;
    // With 2000 items the first file takes more work to read than the second. If windows opened in
    // the order the readings finished, Small could come first.
    large.setSetupManager(largeConfiguration(2000));
    writeProject(file(QStringLiteral("Large.plumora")), ProjectDocument::save(large));
    writeProject(file(QStringLiteral("Small.plumora")), PlumoraDocument().fileData());
    LaunchOrder order(app->documents());

    // The third path is Small again under another spelling, so duplicates have to be found after
    // the path is standardised. Two documents are expected from three paths.
    app->launch({file(QStringLiteral("Large.plumora")), file(QStringLiteral("Small.plumora")),
                 dir.path() + QStringLiteral("/./Small.plumora")});
    // The launch returns before a project is open: reading has begun, and home is already up.
    EXPECT_TRUE(app->documents().documents().isEmpty());
    EXPECT_TRUE(app->documents().isOpening());
    EXPECT_EQ(visibleWindows("home").size(), 1);

    ASSERT_TRUE(QTest::qWaitFor([this] { return !app->documents().isOpening(); }));
    EXPECT_EQ(order.events, (QStringList{"home painted", "Large", "Small"}));
    ASSERT_EQ(app->documents().documents().size(), 2);
    EXPECT_EQ(app->documents().documents().first()->model().items(Domain::setupManager).size(), 2000);
    EXPECT_FALSE(app->documents().documents().first()->isModified());
    // Small opened last, so it must be the key window and the first of the recent paths.
    ProjectWindow* small = projectWindow(app->documents().documents().last());
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(small->isVisible());
    EXPECT_EQ(WindowOrder::shared().keyWindow(), small);
    EXPECT_EQ(visibleWindows("home").size(), 1);
    EXPECT_EQ(app->documents().recentDocumentPaths().first(), file(QStringLiteral("Small.plumora")));
    EXPECT_TRUE(errors.isEmpty());
}

// A project's reading started before the application exists is the one its launch opens,
// taken over once: the same file given again is the project already open.
TEST_F(Startup, AReadingStartedBeforeTheApplicationIsTheOneItsLaunchOpens) {
    startApp();
    const QString path = file(QStringLiteral("Given.plumora"));
    ProjectModel three;
    three.setSetupManager(largeConfiguration(3));
    writeProject(path, ProjectDocument::save(three));
    // The reading is started under a different spelling from the path given to the launch, so the
    // two must be paired by standardised path, not by the text.
    const ProjectReading reading = ProjectReading::start(dir.path() + QStringLiteral("/./Given.plumora"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reading.finished(); }));
    // The file now differs from what was read. Finding three items below shows that the early
    // reading was used and the file wasn't read again.
    writeProject(path, PlumoraDocument().fileData()); // what a reading started now would find

    app->launch({path, path}, {reading});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !app->documents().isOpening(); }));
    ASSERT_EQ(app->documents().documents().size(), 1);
    EXPECT_EQ(app->documents().documents().first()->model().items(Domain::setupManager).size(), 3);
    EXPECT_TRUE(errors.isEmpty());
}

// A first window the desktop never lets draw holds the projects back only until the wait ends.
TEST_F(Startup, AWindowThatNeverDrawsHoldsLaunchFilesBackOnlyForAWhile) {
    startApp();
    writeProject(file(QStringLiteral("Given.plumora")), PlumoraDocument().fileData());
    QWidget undrawn;
    // Qt treats the widget as shown but doesn't put it on the screen, so the first frame that the
    // projects wait for doesn't arrive.
    undrawn.setAttribute(Qt::WA_DontShowOnScreen);
    undrawn.show();
    // The two calls are made directly, without launch(), so no settling pass is scheduled and the
    // single pending delay is the wait for the first frame.
    app->documents().openInBackground({file(QStringLiteral("Given.plumora"))});
    app->documents().openAfterFirstFrame(&undrawn);
    EXPECT_EQ(scheduler->delays(), QList<int>{DocumentController::firstFrameWaitMs});
    EXPECT_TRUE(app->documents().isOpening());

    // Running the scheduler ends the wait. The reading may still be in progress then, so the event
    // loop has to run until opening is finished.
    scheduler->runAll();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !app->documents().isOpening(); }));
    ASSERT_EQ(app->documents().documents().size(), 1);
    EXPECT_EQ(app->documents().documents().first()->displayName(), QStringLiteral("Given"));
}

// A file given at launch that cannot be opened reports the same error as opening it
// later does, opens nothing, and leaves the home window; the files after it still open.
TEST_F(Startup, AFileGivenAtLaunchThatFailsReportsItsError) {
    startApp();
    writeProject(file(QStringLiteral("Text.plumora")), "not json");
    writeProject(file(QStringLiteral("Good.plumora")), PlumoraDocument().fileData());
    // Opens the bad file in the ordinary way first to get its error text. Taking it out of the
    // list leaves errors empty, so what appears later comes from the launch alone.
    app->documents().openDocument(file(QStringLiteral("Text.plumora")));
    ASSERT_EQ(errors.size(), 1);
    const QString expected = errors.takeFirst();

    app->launch({file(QStringLiteral("Text.plumora")), file(QStringLiteral("Good.plumora"))});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !app->documents().isOpening(); }));
    EXPECT_EQ(errors, QStringList{expected});
    ASSERT_EQ(app->documents().documents().size(), 1);
    EXPECT_EQ(app->documents().documents().first()->displayName(), QStringLiteral("Good"));
    EXPECT_EQ(visibleWindows("home").size(), 1);
}

// The home window would only open the tools and close before drawing: it is never made.
TEST_F(Startup, StartInToolsOpensToolsWithoutMakingHome) {
    setStartIn("tools");
    startApp().launch();
    // Looking a window up doesn't create it, unlike openWindow. Null therefore means that home
    // wasn't made at all, which is stricter than not being visible.
    EXPECT_EQ(app->window(QStringLiteral("home")), nullptr);
    EXPECT_EQ(visibleWindows("tools").size(), 1);
    flush();
    EXPECT_TRUE(visibleWindows("home").isEmpty());
    EXPECT_EQ(visibleWindows("tools").size(), 1);
}

TEST_F(Startup, LaunchServicesRunInOrderBeforeSettling) {
    QStringList order;
    AppDelegate::LaunchServices services;
    services.keychainSelfTest = [&] { order << "keychain"; };
    services.helperSelfTest = [&] { order << "helper"; };
    services.crashReporting = [&] { order << "crash"; };
    // The services are set on the class, not on an instance, and must be in place before the
    // launch. Their functions refer to the local list, so they are replaced by empty ones before
    // this test ends.
    AppDelegate::setLaunchServices(services);
    startApp().launch();
    AppDelegate::setLaunchServices({});
    EXPECT_EQ(order, (QStringList{"keychain", "helper", "crash"}));
    // The services ran within the launch itself, without waiting for the scheduler. The one
    // pending item is the next settling pass.
    EXPECT_EQ(scheduler->pending(), 1);
}

TEST_F(Startup, MascotVisitsHomeToolsAndProjectWindowsNotSettings) {
    QStringList decorated;
    // The decorator is also shared beyond this test and captures a local list, so it is cleared
    // before the list goes away. Settings is opened as well, yet it must be missing from the
    // result.
    PlumoraApp::setMascotDecorator([&](QWidget* w) { decorated << w->objectName(); });
    startApp();
    app->openWindow(QStringLiteral("home"));
    app->openWindow(QStringLiteral("tools"));
    app->openWindow(QStringLiteral("settings"));
    app->documents().newDocument();
    PlumoraApp::setMascotDecorator({});
    EXPECT_EQ(decorated, (QStringList{"home", "tools", "project"}));
}

TEST_F(Startup, ScenesOpenOnceAtTheirSizes) {
    startApp();
    QWidget* tools = app->openWindow(QStringLiteral("tools"));
    // Asking for a scene again gives back the same window, so its pointer stays the same and only
    // one is visible.
    EXPECT_EQ(app->openWindow(QStringLiteral("tools")), tools);
    EXPECT_EQ(visibleWindows("tools").size(), 1);
    // 1120 × 760, as far as the screen's available area allows (never below the minimum).
    const QSize available = tools->screen()->availableGeometry().size();
    // The order of the two limits matters: the screen is applied first and the minimum last, so
    // the minimum wins on a small screen. With 1024 × 700 available, 1120 × 760 becomes 1024 × 700
    // unless the minimum is larger.
    EXPECT_EQ(tools->size(), QSize(1120, 760).boundedTo(available).expandedTo(tools->minimumSize()));
    EXPECT_EQ(static_cast<QMainWindow*>(tools)->centralWidget()->minimumSize(), QSize(820, 560));

    QWidget* home = app->openWindow(QStringLiteral("home"));
    EXPECT_EQ(app->openWindow(QStringLiteral("home")), home);
    EXPECT_EQ(home->windowTitle(), QStringLiteral("Tessellon"));
    EXPECT_EQ(findIn<HomeView>(home, QStringLiteral("home.view"))->width(), 760);

    PlumoraDocument* first = app->documents().newDocument();
    PlumoraDocument* second = app->documents().newDocument();
    EXPECT_NE(first, second);
    ProjectWindow* w = projectWindow(second);
    EXPECT_EQ(w->size(), QSize(1600, 960));
    // The width may be enforced by the layout's hint or by an explicit minimum, so the larger of
    // the two is taken, and it must reach 1400.
    EXPECT_EQ(w->centralWidget()->minimumSizeHint().expandedTo(w->centralWidget()->minimumSize()).width() >=
                  1400,
              true);
    EXPECT_EQ(visibleWindows("project").size(), 2);
    // The second untitled project is numbered 2. The "[*]" is Qt's placeholder for the modified
    // mark; windowTitle() returns it as set, while the window shows a mark there only when
    // modified.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Untitled 2[*]"));
}

} // namespace

namespace {

TEST_F(Startup, EveryWindowOpensInsideTheScreensAvailableArea) {
    startApp();
    for (const QString& id : {QStringLiteral("home"), QStringLiteral("tools"), QStringLiteral("settings")}) {
        QWidget* w = app->openWindow(id);
        // Measured on the screen that the window is actually on. Its origin needn't be 0, as
        // panels and other screens can shift it, so left and top are compared too.
        const QRect available = w->screen()->availableGeometry();
        const QRect g = w->geometry();
        EXPECT_GE(g.left(), available.left()) << id.toStdString();
        EXPECT_GE(g.top(), available.top()) << id.toStdString();
        // Only a window whose minimum size is larger than the screen may pass its far edges.
        if (w->minimumWidth() <= available.width()) {
            // QRect::right() is left + width - 1 for both rectangles, so a window that exactly
            // fills the area gives equal values and passes.
            EXPECT_LE(g.right(), available.right()) << id.toStdString();
        }
        // Height is judged apart from width: a window too wide for the screen must still keep its
        // bottom edge inside if its minimum height fits.
        if (w->minimumHeight() <= available.height()) {
            EXPECT_LE(g.bottom(), available.bottom()) << id.toStdString();
        }
    }
}

} // namespace
