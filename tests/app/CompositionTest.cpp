#include "app/main/Composition.h"
#include "app/AppCommands.h"
#include "exec/AdminHelper.h"
#include "exec/CommandRunner.h"
#include "exec/NetworkProbe.h"
#include "look/LookButton.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "services/PlatformConnection.h"
#include "support/PageTestKit.h"
#include "support/TestToolContext.h"
#include "toolkit/FilePanels.h"
#include "toolkit/ToolCatalogue.h"
#include "tools/shell/ToolkitView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The application as the tools window sees it: nothing but the path switcher.
class QuietCommands : public AppCommands {
public:
    QWidget* openWindow(const QString&) override { return nullptr; }
    void dismissWindow(const QString&) override {}
    DocumentController& documents() const override { std::abort(); }
    AppUpdater& updater() const override { std::abort(); }
    bool quit() override { return true; }
    void decorateWindow(QWidget*) override {}
    void connectPathSwitcher(PathSwitcher*) override {}
};

TEST(CompositionTest, TheToolsWindowsPagesRunCommandsThroughTheRunnerTheRootGave) {
    TestToolContext services;
    services.fakeRunner.userResults[QStringLiteral("/usr/bin/app-sso")] = {
        QStringLiteral("SSO ready"), {}, 0};
    QuietCommands commands;
    std::unique_ptr<QWidget> content(Composition::toolsContent(commands, services.services()));
    auto* view = qobject_cast<ToolkitView*>(content.get());
    ASSERT_NE(view, nullptr);
    view->open(Tool::psso);
    auto* status = view->page()->findChild<LookButton*>(QStringLiteral("psso.status"));
    ASSERT_NE(status, nullptr);
    status->click();
    ASSERT_TRUE(PageTestKit::waitUntil([&] { return !services.fakeRunner.userCalls().isEmpty(); }));
    EXPECT_EQ(services.fakeRunner.userCalls().first().path, QStringLiteral("/usr/bin/app-sso"));
}

TEST(CompositionTest, TheRealToolsWindowIsGivenTheProcesssServices) {
    const ToolServices services = Composition::toolServices();
    EXPECT_EQ(&services.defaults, &UserDefaults::standard());
    EXPECT_EQ(&services.catalogue, &ToolCatalogue::shared());
    EXPECT_EQ(&services.runner, &CommandRunner::shell());
    EXPECT_EQ(&services.connections, &JamfProConnections::shared());
    EXPECT_EQ(&services.adminHelper, &AdminHelper::shared());
    EXPECT_EQ(&services.panels, &FilePanels::system());
    EXPECT_EQ(&services.platform, &PlatformConnection::shared());
    using Probe = QCoro::Task<NetworkProbe::Outcome> (*)(QString, quint16, double);
    const Probe* probe = services.networkProbe.target<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(*probe, &NetworkProbe::probe);
}

} // namespace
