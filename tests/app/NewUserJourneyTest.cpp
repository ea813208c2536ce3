#include "AppFixture.h"

#include "app/HomeView.h"
#include "app/ImportCommands.h"
#include "app/ProjectWindow.h"

#include "model/ProjectModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>

namespace {

using NewUser = AppFixture;

// Start, create a project, import a profile into it, save, quit the window,
// and reopen it from the home window's recent list.
TEST_F(NewUser, CreatesImportsSavesAndReopensAProject) {
    startApp().launch();
    QWidget* home = app->window(QStringLiteral("home"));
    ASSERT_NE(home, nullptr);
    findIn<QAbstractButton>(home, QStringLiteral("home.newProject"))->click();
    flush();
    ASSERT_EQ(app->documents().documents().size(), 1);
    auto* window =
        qobject_cast<ProjectWindow*>(app->documents().windowFor(app->documents().documents().first()));

    const QString profile = file(QStringLiteral("Checklist.plist"));
    {
        QFile f(profile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>title</key><string>First day</string><key>steps</key><array/></dict></plist>
)");
    }
    panels.openAnswers = {QStringList{profile}};
    window->findChild<QAction*>(QStringLiteral("menu.importProfile"))->trigger();
    ASSERT_EQ(panels.opened.size(), 1);
    EXPECT_EQ(panels.opened[0].acceptLabel, QStringLiteral("Import"));
    PlumoraDocument* doc = window->document();
    EXPECT_EQ(doc->model().setupChecklist().value(QStringLiteral("title")),
              ConfigValue(QStringLiteral("First day")));
    EXPECT_EQ(doc->model().activeTab(), ProductTab::setupChecklist);
    EXPECT_TRUE(window->isWindowModified());

    panels.saveAnswers = {file(QStringLiteral("First day"))};
    window->findChild<QAction*>(QStringLiteral("menu.save"))->trigger();
    EXPECT_FALSE(doc->isModified());
    window->findChild<QAction*>(QStringLiteral("menu.close"))->trigger();
    flush();
    EXPECT_TRUE(app->documents().documents().isEmpty());
    EXPECT_EQ(prompts, 0); // saved, so nothing to ask

    home = app->openWindow(QStringLiteral("home"));
    const auto recents = home->findChildren<QAbstractButton*>(QStringLiteral("home.recent"));
    ASSERT_EQ(recents.size(), 1);
    recents.first()->click();
    flush();
    ASSERT_EQ(app->documents().documents().size(), 1);
    PlumoraDocument* reopened = app->documents().documents().first();
    EXPECT_EQ(reopened->displayName(), QStringLiteral("First day"));
    EXPECT_EQ(reopened->model().setupChecklist().value(QStringLiteral("title")),
              ConfigValue(QStringLiteral("First day")));
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
