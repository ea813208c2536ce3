#include "AppFixture.h"

#include "app/HomeView.h"
#include "app/ProjectWindow.h"
#include "app/RecentProjectServer.h"
#include "app/WindowOrder.h"
#include "look/Eyebrow.h"
#include "look/Tokens.h"
#include "model/PlistCodec.h"
#include "platform/BundleInfo.h"
#include "support/WriteFault.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTest>

namespace {

using Home = AppFixture;

HomeView* homeView(PlumoraApp& app) {
    return findIn<HomeView>(app.openWindow(QStringLiteral("home")), QStringLiteral("home.view"));
}

TEST(HomeVersion, MissingValuesShowAsZero) {
    struct Case {
        std::optional<ConfigDict> info;
        const char* line;
    } cases[] = {
        {ConfigDict{{"CFBundleShortVersionString", "2.3"}, {"CFBundleVersion", "41"}}, "Version 2.3 (41)"},
        {ConfigDict{{"CFBundleShortVersionString", "2.3"}}, "Version 2.3 (0)"},
        {ConfigDict{{"CFBundleShortVersionString", 2}, {"CFBundleVersion", "7"}}, "Version 0 (7)"},
        {std::nullopt, "Version 0 (0)"},
    };
    for (const Case& c : cases) {
        BundleInfo::setMainForTesting(c.info);
        EXPECT_EQ(HomeView::versionText(), QString::fromLatin1(c.line));
    }
    BundleInfo::setMainForTesting(std::nullopt);
    EXPECT_TRUE(HomeView::versionText().startsWith(QStringLiteral("Version 1.")));
}

TEST_F(Home, NoRecentsMeansNoSection) {
    HomeView* home = homeView(startApp());
    EXPECT_TRUE(home->findChildren<Eyebrow*>().isEmpty());
    EXPECT_TRUE(home->findChildren<QAbstractButton*>(QStringLiteral("home.recent")).isEmpty());
    EXPECT_EQ(findIn<QLabel>(home, QStringLiteral("home.version"))->text(), HomeView::versionText());
}

TEST_F(Home, ListsTheFiveMostRecentProjects) {
    startApp();
    for (int i = 1; i <= 7; ++i)
        app->documents().noteRecent(QStringLiteral("/srv/projects/deep/folder/Project %1.v2.plumora").arg(i));
    HomeView* home = homeView(*app);
    ASSERT_EQ(home->findChildren<Eyebrow*>().size(), 1);
    EXPECT_EQ(home->findChildren<Eyebrow*>().first()->text(), QStringLiteral("RECENT ONDREL PROJECTS"));
    const auto rows = home->findChildren<QAbstractButton*>(QStringLiteral("home.recent"));
    ASSERT_EQ(rows.size(), 5);
    QStringList names;
    for (auto* row : rows)
        names << findIn<QLabel>(row, QStringLiteral("home.recent.name"))->text();
    // Most recent first; only the last extension goes.
    EXPECT_EQ(names,
              (QStringList{"Project 7.v2", "Project 6.v2", "Project 5.v2", "Project 4.v2", "Project 3.v2"}));
    const QLabel* folder = findIn<QLabel>(rows.first(), QStringLiteral("home.recent.folder"));
    EXPECT_EQ(folder->toolTip(), QStringLiteral("/srv/projects/deep/folder"));
    // The row is a button: its labels must not draw in the button-text colour it hands down.
    const bool dark = Tokens::isDark(home->palette());
    EXPECT_EQ(folder->palette().color(folder->foregroundRole()), Tokens::secondaryText(dark));
    const QLabel* name = findIn<QLabel>(rows.first(), QStringLiteral("home.recent.name"));
    EXPECT_EQ(name->palette().color(name->foregroundRole()), Tokens::ink(dark));
}

TEST_F(Home, ResumeNamesAndRaisesTheFrontProject) {
    startApp();
    HomeView* home = homeView(*app);
    auto* resume = findIn<QAbstractButton>(home, QStringLiteral("home.resumeProject"));
    EXPECT_FALSE(resume->isVisibleTo(home));

    PlumoraDocument* a = app->documents().newDocument();
    PlumoraDocument* b = app->documents().newDocument();
    WindowOrder::shared().bringToFront(app->documents().windowFor(a));
    home->refresh();
    EXPECT_TRUE(resume->isVisibleTo(home));
    EXPECT_EQ(resume->text(), QStringLiteral("Resume Untitled"));

    app->documents().windowFor(a)->hide();
    home = homeView(*app);
    resume = findIn<QAbstractButton>(home, QStringLiteral("home.resumeProject"));
    home->refresh();
    EXPECT_EQ(resume->text(), QStringLiteral("Resume Untitled 2"));
    resume->click();
    flush();
    EXPECT_TRUE(visibleWindows("home").isEmpty());
    EXPECT_EQ(WindowOrder::shared().keyWindow(), app->documents().windowFor(b));
}

TEST_F(Home, ButtonsOpenTheirWindowsAndCloseHomeExceptOpen) {
    struct Case {
        const char* button;
        bool homeStays;
    } cases[] = {{"home.openProject", true}, {"home.newProject", false}, {"home.openTools", false}};
    startApp();
    for (const Case& c : cases) {
        HomeView* home = homeView(*app);
        findIn<QAbstractButton>(home, QString::fromLatin1(c.button))->click();
        flush();
        EXPECT_EQ(visibleWindows("home").size(), c.homeStays ? 1 : 0) << c.button;
    }
    EXPECT_EQ(app->documents().documents().size(), 1);
    EXPECT_EQ(visibleWindows("tools").size(), 1);
}

TEST_F(Home, RecentProjectOpensAndClosesHomeButAFailedOneKeepsIt) {
    startApp();
    const QString good = file(QStringLiteral("Good.plumora"));
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PlumoraDocument().fileData());
    }
    app->documents().noteRecent(file(QStringLiteral("Moved away.plumora")));
    HomeView* home = homeView(*app);
    home->findChildren<QAbstractButton*>(QStringLiteral("home.recent")).first()->click();
    flush();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(visibleWindows("home").size(), 1);

    app->documents().noteRecent(good);
    home = homeView(*app);
    home->findChildren<QAbstractButton*>(QStringLiteral("home.recent")).first()->click();
    flush();
    EXPECT_TRUE(visibleWindows("home").isEmpty());
    ASSERT_EQ(app->documents().documents().size(), 1);
    EXPECT_EQ(app->documents().documents().first()->displayName(), QStringLiteral("Good"));
}

} // namespace

namespace {

TEST_F(Home, AsksItsQuestionSheetEachTimeItOpens) {
    int asked = 0;
    bool answered = false;
    HomeView::setSheetOnAppear([&](QWidget* home) -> QDialog* {
        ++asked;
        if (answered)
            return nullptr;
        auto* sheet = new QDialog(home);
        sheet->setObjectName(QStringLiteral("question"));
        return sheet;
    });
    startApp();
    QWidget* home = app->openWindow(QStringLiteral("home"));
    // Not before the window itself is on screen, or it would lie under it, and not
    // before its first frame, which would wait for the sheet.
    EXPECT_EQ(home->findChild<QDialog*>(QStringLiteral("question")), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(home));
    EXPECT_EQ(home->findChild<QDialog*>(QStringLiteral("question")), nullptr);
    flush();
    auto* sheet = home->findChild<QDialog*>(QStringLiteral("question"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    answered = true;
    app->dismissWindow(QStringLiteral("home"));
    flush();
    home = app->openWindow(QStringLiteral("home"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(home));
    flush();
    EXPECT_EQ(home->findChild<QDialog*>(QStringLiteral("question")), nullptr);
    EXPECT_EQ(asked, 2);
    HomeView::setSheetOnAppear({});
}

} // namespace

namespace {

TEST_F(Home, TheWindowFitsItsWrappedTextWithAProjectToResumeAndRecentsAndCanGrow) {
    startApp();
    for (int i = 1; i <= 5; ++i)
        app->documents().noteRecent(QStringLiteral("/srv/projects/Project %1.plumora").arg(i));
    app->documents().newDocument(); // a project to resume
    QWidget* window = app->openWindow(QStringLiteral("home"));
    window->show();
    HomeView* home = findIn<HomeView>(window, QStringLiteral("home.view"));
    home->refresh();
    QCoreApplication::processEvents();
    window->resize(window->minimumSize());
    QCoreApplication::processEvents();
    EXPECT_EQ(home->width(), HomeView::fixedWidth);
    int wrapped = 0;
    for (QLabel* label : home->findChildren<QLabel*>()) {
        if (!label->wordWrap() || !label->isVisible())
            continue;
        ++wrapped;
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
    }
    EXPECT_GT(wrapped, 0);
    EXPECT_GT(window->maximumWidth(), HomeView::fixedWidth) << "the user may enlarge the window";
}

} // namespace

namespace {

// Settings that could not be read at start were set aside and every Jamf Pro connection
// went with them: the first home window says so, where the file went and why, once.
TEST_F(Home, SettingsThatCouldNotBeReadAreToldOnce) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* why;
    };
    const QList<Case> cases{
        {"not a property list", "{\"connections\": []}", ""},
        {"no dictionary", PlistCodec::encodeData(ConfigValue(QStringLiteral("text"))),
         "The file does not hold a dictionary."},
    };
    startApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("settings-%1.plist").arg(QLatin1String(c.name)));
        {
            QFile settings(path);
            ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
            settings.write(c.bytes);
        }
        UserDefaults unreadable(path);
        ASSERT_FALSE(unreadable.setAsidePath().isEmpty());
        JamfProConnections lost(unreadable, std::nullopt, vault, JamfProClient::sharedSession());

        HomeView first(app->documents(), lost);
        first.resize(HomeView::fixedWidth, HomeView::minimumHeight);
        first.show();
        auto* notice = findIn(&first, QStringLiteral("home.settingsNotice"));
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        const QString text = findIn<QLabel>(&first, QStringLiteral("home.settingsNotice.text"))->text();
        EXPECT_EQ(text, HomeView::settingsNoticeText(unreadable));
        EXPECT_TRUE(text.contains(unreadable.setAsidePath()));
        EXPECT_TRUE(text.contains(unreadable.loadProblem()));
        EXPECT_TRUE(text.endsWith(QString::fromLatin1(c.why)));
        EXPECT_LE(notice->width(), first.width());
        EXPECT_TRUE(QFile::exists(unreadable.setAsidePath()));
        findIn<QAbstractButton>(&first, QStringLiteral("home.settingsNotice.dismiss"))->click();
        EXPECT_FALSE(notice->isVisible());

        HomeView again(app->documents(), lost);
        EXPECT_EQ(findIn(&again, QStringLiteral("home.settingsNotice")), nullptr);
    }
    // Settings read whole say nothing.
    HomeView fine(app->documents(), connections);
    EXPECT_EQ(findIn(&fine, QStringLiteral("home.settingsNotice")), nullptr);
}
} // namespace

namespace {

QStringList* caughtWarnings = nullptr;

void catchWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg && caughtWarnings)
        caughtWarnings->append(message);
}

// The recent projects and the server each was last opened with are only conveniences,
// but a write of them that fails is not dropped without a word: the log says what and why.
TEST_F(Home, RecentsThatCannotBeSavedReachTheLog) {
    startApp();
    WriteFault fault(WriteFault::Kind::fileSizeLimit);
    ASSERT_TRUE(fault.ready());
    QStringList warnings;
    caughtWarnings = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(catchWarning);
    fault.arm(16);
    app->documents().noteRecent(QStringLiteral("/srv/projects/Lab.plumora"));
    app->documents().clearRecents();
    RecentProjectServer().record(QStringLiteral("https://jamf.example.com"),
                                 QStringLiteral("/srv/projects/Lab.plumora"),
                                 QDateTime::currentDateTimeUtc());
    fault.disarm();
    qInstallMessageHandler(previous);
    caughtWarnings = nullptr;

    const QStringList about{QStringLiteral("The recent projects could not be saved: "),
                            QStringLiteral("The emptied recent projects could not be saved: "),
                            QStringLiteral("The server of a recent project could not be saved: ")};
    for (const QString& what : about)
        EXPECT_TRUE(warnings.contains(what + fault.reason()))
            << qPrintable(what) << qPrintable(warnings.join('\n'));
}

} // namespace
