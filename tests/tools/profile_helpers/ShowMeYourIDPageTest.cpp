#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"
#include "support/ScriptedPanels.h"

#include "exec/Exporter.h"
#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "toolkit/OutputBox.h"
#include "tools/profile_helpers/AppInspector.h"
#include "tools/profile_helpers/pages/ShowMeYourIDPage.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>

#include <gtest/gtest.h>

using PageTestKit::waitUntil;

namespace {

QString fixture(const char* name) {
    QFile file(QStringLiteral(TESSELLON_TEST_DATA "/profile_helpers/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void makeBundle(const QString& path, const ConfigDict& info) {
    QDir().mkpath(path + "/Contents");
    QFile file(path + "/Contents/Info.plist");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PlistCodec::encodeData(ConfigValue(info)));
}

class ShowMeYourIDPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner.userHandler = [this](const QString&, const QStringList& args) -> ShellResult {
            const bool unsigned_ = args.last().contains(QLatin1String("Plain"));
            if (args.first() == QLatin1String("-dvv"))
                return unsigned_ ? ShellResult{{}, args.last() + ": code object is not signed at all", 1}
                                 : ShellResult{{}, fixture("codesign-dvv-team.txt"), 0};
            return unsigned_ ? ShellResult{{}, args.last() + ": code object is not signed at all", 1}
                             : ShellResult{fixture("codesign-d-r.txt"), {}, 0};
        };
        tools.runner = &runner;
        tools.panels = &panels;
        const ToolContext context =
            tools.context(QStringLiteral("showMeYourID"), QStringLiteral("Show Me Your ID"));
        page = std::make_unique<ShowMeYourIDPage>(context);
        page->setDesktopForTesting(dir.filePath("Desktop"));
        QDir().mkpath(dir.filePath("Desktop"));
    }
    void load(const QString& path) {
        const int before = int(runner.calls.size());
        page->load(path);
        ASSERT_TRUE(waitUntil([&] { return page->info() && page->info()->path == path; }));
        ASSERT_EQ(runner.calls.size(), before + 2);
    }
    QString text(const char* name) const {
        return page->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    void click(const char* name) { page->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }

    QTemporaryDir dir;
    FakeCommandRunner runner;
    ScriptedPanels panels;
    TestToolContext tools;
    std::unique_ptr<ShowMeYourIDPage> page;
};

TEST_F(ShowMeYourIDPageTest, ASignedAppShowsItsIdentifiersAndTheTwoReports) {
    const QString app = dir.filePath("WorkSuite.app");
    makeBundle(app, {{"CFBundleName", "WorkSuite"},
                     {"CFBundleDisplayName", "Work Suite"},
                     {"CFBundleIdentifier", "lk.worksuite.desktop"},
                     {"CFBundleShortVersionString", "5.2"}});
    EXPECT_FALSE(page->findChild<QWidget*>("showMeYourID.result")->isVisibleTo(page.get()));
    load(app);
    EXPECT_TRUE(page->findChild<QWidget*>("showMeYourID.result")->isVisibleTo(page.get()));
    EXPECT_EQ(text("showMeYourID.name"), "Work Suite");
    EXPECT_EQ(text("showMeYourID.version"), "5.2");
    EXPECT_EQ(text("showMeYourID.bundleID"), "lk.worksuite.desktop");
    EXPECT_EQ(text("showMeYourID.teamID"), "ABCDE12345");
    // The two runs go one after the other, in this order.
    EXPECT_EQ(runner.calls.at(0).args, (QStringList{"-dvv", app}));
    EXPECT_EQ(runner.calls.at(1).args, (QStringList{"-d", "-r-", app}));
    auto* output = page->findChild<OutputBox*>("showMeYourID.output");
    EXPECT_EQ(output->text(), fixture("codesign-dvv-team.txt") + "\n\n" + fixture("codesign-d-r.txt"));

    click("showMeYourID.copyBundleID");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "lk.worksuite.desktop");
    EXPECT_EQ(page->message(), "Copied.");
}

TEST_F(ShowMeYourIDPageTest, FallbacksForUnsignedAndUnreadableBundles) {
    const QString named = dir.filePath("Plain.app");
    makeBundle(named, {{"CFBundleName", "Plain Tool"}, {"CFBundleDisplayName", 3}});
    load(named);
    EXPECT_EQ(text("showMeYourID.name"), "Plain Tool") << "a display name that is no text is passed over";
    EXPECT_EQ(text("showMeYourID.bundleID"), "n/a");
    EXPECT_EQ(text("showMeYourID.teamID"), "None (unsigned or Apple-signed)");
    click("showMeYourID.copyTeamID");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "None (unsigned or Apple-signed)");

    const QString folder = dir.filePath("Plain Folder.app");
    QDir().mkpath(folder);
    load(folder);
    EXPECT_EQ(text("showMeYourID.name"), "Plain Folder");
    EXPECT_EQ(text("showMeYourID.version"), "n/a");
    EXPECT_EQ(text("showMeYourID.bundleID"), "n/a");
    EXPECT_EQ(page->info()->signature, folder + ": code object is not signed at all\n\n" + folder +
                                           ": code object is not signed at all");
}

TEST_F(ShowMeYourIDPageTest, DropsTakeTheFirstAppExactlyNamed) {
    const QString app = dir.filePath("Second.app");
    makeBundle(app, {{"CFBundleIdentifier", "com.example.second"}});
    EXPECT_TRUE(page->drop({dir.filePath("notes.txt"), app, dir.filePath("Third.app")}));
    ASSERT_TRUE(waitUntil([&] { return page->info().has_value(); }));
    EXPECT_EQ(page->info()->path, app);
    EXPECT_FALSE(page->drop({dir.filePath("Upper.APP")}));
    EXPECT_FALSE(page->drop({}));
    EXPECT_EQ(page->message(), "That isn't an .app bundle.");
    EXPECT_EQ(page->info()->path, app) << "a refused drop leaves the shown app";
}

TEST_F(ShowMeYourIDPageTest, ChooseAppAsksForOneApplicationAndReadsIt) {
    const QString app = dir.filePath("Chosen.app");
    makeBundle(app, {{"CFBundleIdentifier", "com.example.chosen"}});
    panels.openAnswers = {std::nullopt, QStringList{app}};
    click("showMeYourID.choose");
    EXPECT_FALSE(page->info()) << "a cancelled panel reads nothing";
    ASSERT_EQ(panels.opened.size(), 1);
    const FilePanels::OpenRequest& asked = panels.opened[0];
    EXPECT_TRUE(asked.bundles && !asked.multiple);
    EXPECT_EQ(asked.nameFilters, QStringList{"Applications (*.app)"});
    click("showMeYourID.choose");
    ASSERT_TRUE(waitUntil([&] { return page->info().has_value(); }));
    EXPECT_EQ(page->info()->bundleID, "com.example.chosen");
}

TEST(ShowMeYourIDTeam, FirstTeamLineWinsAndNotSetMeansNone) {
    EXPECT_EQ(ShowMeYourIDPage::teamIDText(fixture("codesign-dvv-team.txt")), "ABCDE12345");
    EXPECT_EQ(ShowMeYourIDPage::teamIDText(fixture("codesign-dvv-adhoc.txt")),
              "None (unsigned or Apple-signed)");
    EXPECT_EQ(ShowMeYourIDPage::teamIDText("TeamIdentifier=AB12 \nTeamIdentifier=ZZ"), "AB12 ");
    EXPECT_EQ(ShowMeYourIDPage::teamIDText(""), "None (unsigned or Apple-signed)");
}

TEST(ShowMeYourIDFileName, AppNamesBecomeOneSafeComponent) {
    struct Case {
        QString name, fallback, expected;
    };
    for (const Case& c : {Case{"Work Suite", "X", "Work Suite"},
                          Case{"../../etc/passwd", "X", "-..-etc-passwd"}, Case{"a:b/c", "X", "a-b-c"},
                          Case{" .hidden", "X", "hidden"}, Case{"...", "Folder Name", "Folder Name"},
                          Case{"..", "..", "App"}, Case{QString(QChar(0)) + "z", "X", "-z"}}) {
        const QString safe = ShowMeYourIDPage::fileNameComponent(c.name, c.fallback);
        EXPECT_EQ(safe, c.expected) << c.name.toStdString();
        EXPECT_TRUE(Exporter::isPlainFileName(safe));
    }
    EXPECT_LE(ShowMeYourIDPage::fileNameComponent(QString(300, u'\u00e9'), "X").toUtf8().size(), 200);
}

TEST_F(ShowMeYourIDPageTest, SavesA512PixelIconOnTheDesktopUnderASafeName) {
    const QString app = dir.filePath("Evil.app");
    makeBundle(app, {{"CFBundleDisplayName", "../Evil"},
                     {"CFBundleIdentifier", "com.example.evil"},
                     {"CFBundleIconFile", "Icon.png"}});
    // A small icon with transparent corners: scaled up to fill the square, alpha kept.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            icon.setPixelColor(x, y, Qt::red);
    QDir().mkpath(app + "/Contents/Resources");
    ASSERT_TRUE(icon.save(app + "/Contents/Resources/Icon.png"));
    load(app);
    ASSERT_FALSE(page->info()->icon.isNull());
    // The message names the folder the icon went to: the Desktop itself by its name.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    page->setDesktopForTesting(desktop);
    click("showMeYourID.saveIcon");
    EXPECT_EQ(page->message(), "Saved -Evil.png (512 x 512) to Desktop.");
    EXPECT_TRUE(QFile::remove(desktop + "/-Evil.png"));
    page->setDesktopForTesting(dir.filePath("Desktop"));
    click("showMeYourID.saveIcon");
    EXPECT_EQ(page->message(), "Saved -Evil.png (512 x 512) to " + dir.filePath("Desktop") + ".");
    QImage saved(dir.filePath("Desktop/-Evil.png"));
    EXPECT_EQ(saved.size(), QSize(512, 512));
    EXPECT_TRUE(saved.hasAlphaChannel());
    EXPECT_EQ(saved.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(saved.pixelColor(256, 256), QColor(Qt::red));
    EXPECT_FALSE(QFile::exists(dir.filePath("Evil.png"))) << "never outside the Desktop";
    click("showMeYourID.saveIcon");
    EXPECT_EQ(QDir(dir.filePath("Desktop")).entryList(QDir::Files), QStringList{"-Evil.png"});

    page->setDesktopForTesting(dir.filePath("missing/Desktop"));
    click("showMeYourID.saveIcon");
    // The folder tried, and the system's reason.
    EXPECT_EQ(page->message(),
              "Could not write to " + dir.filePath("missing/Desktop") + ": " + std::strerror(ENOENT) + ".");
}

TEST(AppInspectorRequirement, AnAdHocCommentIsNoRequirement) {
    EXPECT_EQ(AppInspector::codeRequirement(fixture("codesign-d-r-adhoc.txt")), std::nullopt);
    EXPECT_TRUE(AppInspector::codeRequirement(fixture("codesign-d-r.txt")).has_value());
}

} // namespace
