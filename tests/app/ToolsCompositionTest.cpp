#include "AppFixture.h"
#include "app/main/Composition.h"
#include "look/LookButton.h"
#include "support/TestToolContext.h"
#include "tools/maintenance/NetworkCheck.h"
#include "tools/shell/StatusPill.h"

#include <QTest>

#include <memory>

namespace {

class ToolsComposition : public AppFixture {};

StatusPill* pillOf(const QWidget& content, const char* card) {
    auto* box = content.findChild<QWidget*>(QString::fromLatin1(card));
    return box ? box->findChild<StatusPill*>() : nullptr;
}

// The tools window as the program composes it reads the security posture for its
// quick checks through the tool's own routine, and runs every command and connection
// of them through the services it was given: with commands that can't be started, the
// posture card says it couldn't check; the network card counts what the probe reached.
TEST_F(ToolsComposition, QuickChecksReadTheSecurityPostureAsItsToolDoes) {
    TestToolContext services;
    services.fakeRunner.userResults[QStringLiteral("/usr/bin/profiles")] = {
        QStringLiteral(
            "Enrolled via DEP: Yes\nMDM enrollment: Yes\nMDM server: https://mdm.example.com/mdm\n"),
        {},
        0};
    services.fakeProbe.refused.insert(QStringLiteral("api.push.apple.com:443"));
    std::unique_ptr<QWidget> content(Composition::toolsContent(startApp(), services.services()));
    content->resize(1120, 760);
    content->show();
    auto* button = content->findChild<LookButton*>(QStringLiteral("quickChecks"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    // Every check has answered once the button offers to run them again.
    while (button->text() != QStringLiteral("Run Again"))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    StatusPill* security = pillOf(*content, "quick.securityPosture");
    ASSERT_NE(security, nullptr);
    EXPECT_TRUE(security->isVisible());
    EXPECT_EQ(security->badge().text, QStringLiteral("Couldn't check"));
    EXPECT_EQ(security->badge().tone, ToolBadge::Tone::info);
    EXPECT_FALSE(services.fakeRunner.userCalls().isEmpty());

    // The enrolled server first, then Apple's hosts: all through the stand-in.
    QStringList expected{QStringLiteral("mdm.example.com:443")};
    for (const NetworkCheck::Host& host : NetworkCheck::appleHosts())
        expected.append(host.host + QLatin1Char(':') + QString::number(host.port));
    EXPECT_EQ(services.fakeProbe.asked, expected);
    StatusPill* network = pillOf(*content, "quick.networkCheck");
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->badge().text, QStringLiteral("1 of 8 unreachable"));
}

} // namespace
