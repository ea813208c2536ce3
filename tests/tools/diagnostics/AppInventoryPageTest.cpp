#include "DiagnosticsFixtures.h"
#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"

#include "look/KindBadge.h"
#include "look/SegmentedPicker.h"
#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "tools/diagnostics/pages/AppInventoryPage.h"
#include "tools/diagnostics/pages/AppRow.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using PageTestKit::waitUntil;
using Filter = AppInventoryPage::Filter;

namespace {

void makeBundle(const QString& path, const QString& name, const QString& version) {
    QDir().mkpath(path + "/Contents/MacOS");
    QFile executable(path + "/Contents/MacOS/" + name);
    ASSERT_TRUE(executable.open(QIODevice::WriteOnly));
    QFile file(path + "/Contents/Info.plist");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        PlistCodec::encodeData(ConfigValue(ConfigDict{{"CFBundleName", name},
                                                      {"CFBundleShortVersionString", version},
                                                      {"CFBundleIdentifier", "com.example." + name.toLower()},
                                                      {"CFBundleExecutable", name}})));
}

// Three apps: a signed universal one in Applications, an unsigned Intel one in the
// Downloads folder that Gatekeeper rejects, and a signed Apple silicon one.
class AppInventoryPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = dir.filePath("home");
        apps = home + "/Applications";
        makeBundle(apps + "/Tool.app", "Tool", "2.1");
        makeBundle(apps + "/Safari.app", "Safari", "17.4");
        makeBundle(home + "/Downloads/Old.app", "Old", "1.0");
        runner.userHandler = [this](const QString& path, const QStringList& args) -> ShellResult {
            const QString target = args.isEmpty() ? QString() : args.last();
            const bool old = target.contains(QLatin1String("Old.app"));
            if (path == QLatin1String("/usr/bin/mdfind"))
                return {home + "/Downloads/Old.app\n", {}, 0};
            if (path == QLatin1String("/usr/bin/codesign"))
                return old ? ShellResult{{}, target + ": code object is not signed at all", 1}
                           : ShellResult{{}, diagnosticsFixture("codesign-signed.txt"), 0};
            if (path == QLatin1String("/usr/sbin/spctl"))
                return old ? ShellResult{{}, target + ": rejected\nsource=no usable signature", 3}
                           : ShellResult{{}, diagnosticsFixture("spctl-accepted.txt"), 0};
            if (path == QLatin1String("/usr/bin/lipo"))
                return {target.contains(QLatin1String("Old"))      ? "x86_64\n"
                        : target.contains(QLatin1String("Safari")) ? "arm64e\n"
                                                                   : "x86_64 arm64\n",
                        {},
                        0};
            return {{}, QStringLiteral("not found"), -1};
        };
        page = std::make_unique<AppInventoryPage>(
            PageTestKit::context(QStringLiteral("appInventory"), QStringLiteral("App Inventory"), runner));
        page->scanner().setSourcesForTesting({apps}, home);
        page->setHomeForTesting(home);
    }
    template <typename T> T* find(const QString& name) const { return page->findChild<T*>(name); }
    QStringList rowNames() const {
        QStringList names;
        for (AppRow* row : page->findChildren<AppRow*>(QStringLiteral("inventory.row")))
            names << row->app().name;
        return names;
    }
    QStringList segments() const {
        QStringList titles;
        auto* picker = find<SegmentedPicker>(QStringLiteral("inventory.filter"));
        for (int i = 0; i < 5; ++i)
            titles << picker->segment(i)->text();
        return titles;
    }
    void scan() {
        QSignalSpy finished(&page->scanner(), &AppInventoryScan::finished);
        find<QPushButton>(QStringLiteral("inventory.scan"))->click();
        ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
        badge = finished.at(0);
    }

    QTemporaryDir dir;
    QString home, apps;
    FakeCommandRunner runner;
    std::unique_ptr<AppInventoryPage> page;
    QVariantList badge;
};

TEST_F(AppInventoryPageTest, BeforeTheFirstScanOnlyTheScanCardShows) {
    EXPECT_TRUE(find<QWidget>(QStringLiteral("inventory.scan"))->isEnabled());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("inventory.saveCSV"))->isEnabled());
    EXPECT_FALSE(find<QWidget>(QStringLiteral("inventory.list"))->isVisibleTo(page.get()));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("inventory.filter"))->isVisibleTo(page.get()));
}

TEST_F(AppInventoryPageTest, ScanListsFiltersAndCountsTheApps) {
    scan();
    EXPECT_EQ(badge, QVariantList({1, 3})) << "one of three apps is rejected";
    EXPECT_EQ(rowNames(), (QStringList{"Old", "Safari", "Tool"}));
    EXPECT_EQ(segments(), (QStringList{"All (3)", "Intel only (1)", "Not accepted (1)", "No Team ID (1)",
                                       "Outside Applications (1)"}));
    find<SegmentedPicker>(QStringLiteral("inventory.filter"))->segment(1)->click();
    EXPECT_EQ(rowNames(), QStringList{"Old"});
    AppRow* old = page->findChild<AppRow*>(QStringLiteral("inventory.row"));
    QStringList badges;
    for (KindBadge* b : old->findChildren<KindBadge*>())
        badges << b->text() + QLatin1Char(' ') + b->tint().name().toUpper();
    EXPECT_EQ(badges, (QStringList{"Downloads #AF52DE", "Intel only #FF9500", "Rejected #FF3B30"}));
    std::unique_ptr<QMenu> menu(old->contextMenu());
    EXPECT_FALSE(menu->actions().at(1)->isEnabled()) << "no Team ID to copy";
    menu->actions().at(2)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), home + "/Downloads/Old.app");

    // The search leaves the counts alone and looks at name, bundle ID and path only.
    find<SegmentedPicker>(QStringLiteral("inventory.filter"))->segment(0)->click();
    struct Case {
        const char* search;
        QStringList rows;
    };
    for (const Case& c : {Case{"SAFARI", {"Safari"}}, Case{"com.example", {"Old", "Safari", "Tool"}},
                          Case{"Downloads", {"Old"}}, Case{"ABCDE12345", {}}, Case{"17.4", {}}}) {
        find<QLineEdit>(QStringLiteral("inventory.search"))->setText(QString::fromLatin1(c.search));
        EXPECT_EQ(rowNames(), c.rows) << c.search;
        EXPECT_EQ(segments().first(), QStringLiteral("All (3)")) << c.search;
    }
}

TEST_F(AppInventoryPageTest, SavesTheShownRowsAsCsvOnTheDesktop) {
    scan();
    find<QLineEdit>(QStringLiteral("inventory.search"))->setText(QStringLiteral("com.example.tool"));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    find<QPushButton>(QStringLiteral("inventory.saveCSV"))->click();
    const QString name = "AppInventory-" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
    EXPECT_EQ(find<QLabel>(QStringLiteral("inventory.status"))->text(), "Saved " + name);
    QFile file(desktop + "/" + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("Tool,com.example.tool,2.1,ABCDE12345,Universal,")))
        << lines[1].toStdString();
    QFile::remove(desktop + "/" + name);
}

// A home without a Desktop folder: the file goes to the home folder, and the status names
// it; a failure names that folder and the system's reason.
TEST_F(AppInventoryPageTest, WithoutADesktopTheStatusNamesTheFolderReallyUsed) {
    scan();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString userHome = QDir::homePath();
    ASSERT_TRUE(QDir(desktop).removeRecursively());
    const QString name = "AppInventory-" + QDate::currentDate().toString("yyyy-MM-dd") + ".csv";
    auto* status = find<QLabel>(QStringLiteral("inventory.status"));
    find<QPushButton>(QStringLiteral("inventory.saveCSV"))->click();
    EXPECT_EQ(status->text(), "Saved " + name + " in " + userHome);
    EXPECT_TRUE(QFile::remove(userHome + "/" + name));

    ASSERT_TRUE(QDir().mkpath(userHome + "/" + name)); // a folder in the way of the file
    find<QPushButton>(QStringLiteral("inventory.saveCSV"))->click();
    EXPECT_TRUE(status->text().startsWith("Couldn't write to " + userHome + ": "))
        << status->text().toStdString();
    EXPECT_GT(status->text().size(), QString("Couldn't write to " + userHome + ": ").size());
    QDir(userHome + "/" + name).removeRecursively();
    QDir().mkpath(desktop);
}

TEST_F(AppInventoryPageTest, AScanSaysItRunsAndWhatItFound) {
    page->resize(900, 700);
    page->show();
    auto* result = find<QLabel>(QStringLiteral("inventory.result"));
    EXPECT_FALSE(result->isVisible()) << "nothing is said before the first scan";
    scan();
    EXPECT_TRUE(result->isVisible());
    EXPECT_EQ(result->text(), QStringLiteral("Found 3 apps."));
    EXPECT_GT(result->height(), 0);
}

TEST(AppInventoryPageEmpty, WithTheRealRunnerAScanThatFindsNothingSaysSo) {
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/Applications"));
    AppInventoryPage page(PageTestKit::context(QStringLiteral("appInventory"),
                                               QStringLiteral("App Inventory"), CommandRunner::shell()));
    page.scanner().setSourcesForTesting({home + QStringLiteral("/Applications")}, home);
    page.setHomeForTesting(home);
    page.resize(900, 700);
    page.show();
    auto* result = page.findChild<QLabel*>(QStringLiteral("inventory.result"));
    QSignalSpy finished(&page.scanner(), &AppInventoryScan::finished);
    page.findChild<QPushButton*>(QStringLiteral("inventory.scan"))->click();
    if (page.scanner().scanning()) {
        EXPECT_TRUE(result->isVisible());
        EXPECT_EQ(result->text(), QStringLiteral("Looking for apps…"));
    }
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    EXPECT_TRUE(result->isVisible());
    EXPECT_EQ(result->text(), QStringLiteral("No apps found in /Applications or ~/Applications."));
    EXPECT_GE(result->width(), result->fontMetrics().horizontalAdvance(QStringLiteral("No apps found")));
    EXPECT_FALSE(page.findChild<QWidget*>(QStringLiteral("inventory.list"))->isVisible());
}

TEST(AppInventoryFilter, NamesAndIntelRule) {
    EXPECT_EQ(AppInventoryPage::filterNamed(QStringLiteral("Intel only")), Filter::intel);
    EXPECT_FALSE(AppInventoryPage::filterNamed(QStringLiteral("intel only")).has_value());
    struct Case {
        QStringList archs;
        bool intel;
    };
    for (const Case& c : {Case{{"x86_64"}, true}, Case{{"x86_64h"}, true}, Case{{"arm64", "x86_64"}, false},
                          Case{{"arm64e"}, false}, Case{{}, false}}) {
        InventoryApp app;
        app.archs = c.archs;
        EXPECT_EQ(AppRow::isIntelOnly(app), c.intel) << c.archs.join(' ').toStdString();
    }
}

} // namespace
