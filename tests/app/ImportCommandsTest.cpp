#include "AppFixture.h"

#include "app/ImportCommands.h"
#include "app/ProjectWindow.h"
#include "app/WindowOrder.h"
#include "look/ImportResultBanner.h"

#include "model/ProjectModel.h"
#include "platform/NotificationBus.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>

namespace {

const QByteArray managerPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>title</key>
	<string>Imported title</string>
	<key>jssID</key>
	<string>$JSSID</string>
	<key>enrollmentActions</key>
	<array/>
</dict>
</plist>
)";

const QByteArray arrayPlist = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<array><string>x</string></array>
</plist>
)";

ImportProfileResult result(QList<Domain> domains, QStringList warnings) {
    ImportProfileResult r;
    r.fileName = QStringLiteral("Onboarding.mobileconfig");
    for (Domain d : domains) {
        ConfigDict dict;
        dict.set(QStringLiteral("marker"), ConfigValue(rawValue(d)));
        r.domains.insert(d, dict);
    }
    r.warnings = warnings;
    return r;
}

TEST(ImportBanner, TitlesNameTheDomainsInProductOrderOrTheFailure) {
    struct Case {
        ImportProfileResult result;
        const char* title;
    } cases[] = {
        {result({Domain::welcome, Domain::setupManager}, {}),
         "Imported Setup Manager, Welcome from Onboarding.mobileconfig"},
        {result({Domain::setupChecklist}, {}), "Imported Setup Checklist from Onboarding.mobileconfig"},
        {result({Domain::welcome, Domain::setupChecklist, Domain::setupManager}, {}),
         "Imported Setup Manager, Setup Checklist, Welcome from Onboarding.mobileconfig"},
        {ImportProfileResult::failed(QStringLiteral("List.plist"),
                                     QStringLiteral("Expected a <plist> with a top-level <dict>.")),
         "Could not import List.plist: Expected a <plist> with a top-level <dict>."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportResultBanner::title(c.result), QString::fromUtf8(c.title));
}

TEST(ImportBanner, ShowsEveryWarningOnItsOwnLineAndDismisses) {
    int dismissed = 0;
    ImportResultBanner banner(
        result({Domain::setupManager}, {QStringLiteral("Same."), QStringLiteral("Same.")}),
        [&] { ++dismissed; });
    QStringList lines;
    for (QLabel* l : banner.findChildren<QLabel*>(QStringLiteral("import.banner.warning")))
        lines << l->text();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("• Same."), QStringLiteral("• Same.")}));
    EXPECT_EQ(findIn<QLabel>(&banner, QStringLiteral("import.banner.title"))->font().weight(),
              QFont::DemiBold);
    findIn<QAbstractButton>(&banner, QStringLiteral("import.banner.dismiss"))->click();
    EXPECT_EQ(dismissed, 1);
}

using Import = AppFixture;

TEST_F(Import, ReadsTheFileWithTheImporter) {
    const QString plist = file(QStringLiteral("Manager.plist"));
    const QString list = file(QStringLiteral("List.plist"));
    for (const auto& [path, bytes] : {std::pair{plist, managerPlist}, std::pair{list, arrayPlist}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const ImportProfileResult ok = ImportCommands::importFile(plist);
    EXPECT_EQ(ok.fileName, QStringLiteral("Manager.plist"));
    EXPECT_EQ(ok.orderedDomains(), QList<Domain>{Domain::setupManager});
    EXPECT_FALSE(ok.failure);
    EXPECT_EQ(ok.warnings.size(), 1); // jssID was renamed
    EXPECT_EQ(ok.domains.value(Domain::setupManager).value(QStringLiteral("title")),
              ConfigValue(QStringLiteral("Imported title")));

    const ImportProfileResult bad = ImportCommands::importFile(list);
    EXPECT_EQ(bad.failure, QStringLiteral("Expected a <plist> with a top-level <dict>."));
    EXPECT_TRUE(bad.domains.isEmpty());
    EXPECT_TRUE(bad.warnings.isEmpty());

    const ImportProfileResult missing = ImportCommands::importFile(file(QStringLiteral("Gone.plist")));
    ASSERT_TRUE(missing.failure);
    EXPECT_EQ(missing.fileName, QStringLiteral("Gone.plist"));
}

TEST_F(Import, CancelledPanelPostsNothing) {
    QSignalSpy spy(&NotificationBus::shared(), &NotificationBus::importProfileResult);
    ImportCommands::runImportPanel(panels); // no answer queued: the panel is cancelled
    EXPECT_EQ(panels.opened.size(), 1);
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(Import, GoesToTheFrontProjectOnly) {
    startApp();
    PlumoraDocument* back = app->documents().newDocument();
    PlumoraDocument* front = app->documents().newDocument();
    WindowOrder::shared().bringToFront(app->documents().windowFor(front));
    const ConfigDict backBefore = back->model().setupManager();
    back->model().setActiveTab(ProductTab::setupChecklist);
    front->model().setActiveTab(ProductTab::setupChecklist);

    QSignalSpy applied(projectWindow(front), &ProjectWindow::importApplied);
    emit NotificationBus::shared().importProfileResult(QVariant::fromValue(
        result({Domain::welcome, Domain::setupManager}, {QStringLiteral("One warning.")})));

    EXPECT_EQ(front->model().setupManager().value(QStringLiteral("marker")),
              ConfigValue(QStringLiteral("com.jamf.setupmanager")));
    EXPECT_EQ(front->model().welcome().value(QStringLiteral("marker")),
              ConfigValue(QStringLiteral("com.jamf.setup.welcome")));
    EXPECT_EQ(front->model().activeTab(), ProductTab::setupManager);
    EXPECT_TRUE(front->isModified());
    EXPECT_EQ(applied.count(), 1);
    ASSERT_NE(projectWindow(front)->banner(), nullptr);

    EXPECT_EQ(back->model().setupManager(), backBefore);
    EXPECT_EQ(back->model().activeTab(), ProductTab::setupChecklist);
    EXPECT_EQ(projectWindow(back)->banner(), nullptr);

    // The same import without warnings: applied, and the earlier banner goes.
    emit NotificationBus::shared().importProfileResult(
        QVariant::fromValue(result({Domain::setupChecklist}, {})));
    flush();
    EXPECT_EQ(projectWindow(front)->banner(), nullptr);
    EXPECT_EQ(front->model().activeTab(), ProductTab::setupChecklist);
}

TEST_F(Import, FailureChangesNothingAndShowsTheBanner) {
    startApp();
    PlumoraDocument* doc = app->documents().newDocument();
    const ProjectModel::Snapshot before = doc->model().snapshot();
    emit NotificationBus::shared().importProfileResult(QVariant::fromValue(ImportProfileResult::failed(
        QStringLiteral("List.plist"), QStringLiteral("Expected a <plist> with a top-level <dict>."))));
    EXPECT_EQ(doc->model().snapshot(), before);
    EXPECT_FALSE(doc->isModified());
    ImportResultBanner* banner = projectWindow(doc)->banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(findIn<QLabel>(banner, QStringLiteral("import.banner.title"))->text(),
              QStringLiteral("Could not import List.plist: Expected a <plist> with a top-level <dict>."));
    findIn<QAbstractButton>(banner, QStringLiteral("import.banner.dismiss"))->click();
    flush();
    EXPECT_EQ(projectWindow(doc)->banner(), nullptr);
}

TEST_F(Import, WithNoProjectOpenANewOneReceivesIt) {
    startApp();
    const QString plist = file(QStringLiteral("Manager.plist"));
    {
        QFile f(plist);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(managerPlist);
    }
    panels.openAnswers = {QStringList{plist}};
    ImportCommands::runImportPanel(app->documents().panels());
    ASSERT_EQ(app->documents().documents().size(), 1);
    PlumoraDocument* doc = app->documents().documents().first();
    EXPECT_EQ(doc->model().setupManager().value(QStringLiteral("title")),
              ConfigValue(QStringLiteral("Imported title")));
    EXPECT_NE(projectWindow(doc)->banner(), nullptr); // the rename warning

    // A failed import with no project open opens no empty project; it says why.
    app->documents().closeAll();
    flush();
    answer = DocumentController::SaveAnswer::discard;
    app->documents().closeAll();
    flush();
    ASSERT_TRUE(app->documents().documents().isEmpty());
    emit NotificationBus::shared().importProfileResult(QVariant::fromValue(
        ImportProfileResult::failed(QStringLiteral("X.plist"), QStringLiteral("Broken."))));
    EXPECT_TRUE(app->documents().documents().isEmpty());
    EXPECT_EQ(errors.last(), QStringLiteral("Could not import X.plist: Broken."));
}

TEST_F(Import, ExportGoesToTheFrontProjectWindowOnly) {
    startApp();
    ProjectWindow* back = projectWindow(app->documents().newDocument());
    ProjectWindow* front = projectWindow(app->documents().newDocument());
    WindowOrder::shared().bringToFront(back);
    WindowOrder::shared().bringToFront(front);
    QSignalSpy backAsked(back, &ProjectWindow::preflightExportRequested);
    QSignalSpy frontAsked(front, &ProjectWindow::preflightExportRequested);
    ImportCommands::runExport();
    EXPECT_EQ(frontAsked.count(), 1);
    EXPECT_EQ(backAsked.count(), 0);
}

TEST_F(Import, ExportAndItemCommandsOnlyPost) {
    startApp();
    PlumoraDocument* doc = app->documents().newDocument();
    ProjectWindow* w = projectWindow(doc);
    QSignalSpy exportSpy(&NotificationBus::shared(), &NotificationBus::showPreflightExport);
    QSignalSpy duplicateSpy(&NotificationBus::shared(), &NotificationBus::duplicateSelectedItem);
    QSignalSpy upSpy(&NotificationBus::shared(), &NotificationBus::moveSelectedItemUp);
    QSignalSpy downSpy(&NotificationBus::shared(), &NotificationBus::moveSelectedItemDown);
    struct Menu {
        const char* name;
        QKeySequence keys;
    } menus[] = {{"menu.export", QKeySequence(Qt::CTRL | Qt::Key_E)},
                 {"menu.duplicateItem", QKeySequence(Qt::CTRL | Qt::Key_D)},
                 {"menu.moveItemUp", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Up)},
                 {"menu.moveItemDown", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Down)},
                 {"menu.importProfile", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
                 {"menu.home", QKeySequence(Qt::CTRL | Qt::Key_0)},
                 {"menu.tools", QKeySequence(Qt::CTRL | Qt::Key_1)},
                 {"menu.newOndrelProject", QKeySequence(Qt::CTRL | Qt::Key_2)}};
    for (const Menu& m : menus) {
        auto* action = w->findChild<QAction*>(QString::fromLatin1(m.name));
        ASSERT_NE(action, nullptr) << m.name;
        EXPECT_EQ(action->shortcut(), m.keys) << m.name;
    }
    for (const char* name : {"menu.export", "menu.duplicateItem", "menu.moveItemUp", "menu.moveItemDown"})
        w->findChild<QAction*>(QString::fromLatin1(name))->trigger();
    EXPECT_EQ(exportSpy.count(), 1);
    EXPECT_EQ(duplicateSpy.count(), 1);
    EXPECT_EQ(upSpy.count(), 1);
    EXPECT_EQ(downSpy.count(), 1);
    w->findChild<QAction*>(QStringLiteral("menu.newOndrelProject"))->trigger();
    w->findChild<QAction*>(QStringLiteral("menu.newOndrelProject"))->trigger();
    EXPECT_EQ(app->documents().documents().size(), 3);
}

} // namespace
