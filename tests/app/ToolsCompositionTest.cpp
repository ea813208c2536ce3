#include "AppFixture.h"
#include "app/main/Composition.h"
#include "look/LookButton.h"
#include "tools/shell/StatusPill.h"

#include <QTest>

#include <memory>

namespace {

class ToolsComposition : public AppFixture {};

// The tools window as the program composes it reads the security posture for its
// quick checks through the tool's own routine: on a machine without the macOS
// commands, the card says it couldn't check instead of passing or failing.
TEST_F(ToolsComposition, QuickChecksReadTheSecurityPostureAsItsToolDoes) {
    std::unique_ptr<QWidget> content(Composition::toolsContent(startApp()));
    content->resize(1120, 760);
    content->show();
    auto* button = content->findChild<LookButton*>(QStringLiteral("quickChecks"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QWidget* card = content->findChild<QWidget*>(QStringLiteral("quick.securityPosture"));
    ASSERT_NE(card, nullptr);
    // Every check has answered once the button offers to run them again.
    while (button->text() != QStringLiteral("Run Again"))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    auto* pill = card->findChild<StatusPill*>();
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->badge().text, QStringLiteral("Couldn't check"));
    EXPECT_EQ(pill->badge().tone, ToolBadge::Tone::info);
}

} // namespace
