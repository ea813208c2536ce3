#include "tools/shell/Tool.h"

#include "ShellPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolGuidesTest, EveryToolHasASentenceAndThreeOrFourSteps) {
    const QList<Tool> fourSteps{Tool::payloadBuilder, Tool::wifiRoamTest, Tool::computerLookup,
                                Tool::profileToBlueprint};
    qsizetype total = 0;
    for (Tool tool : Tool::allCases()) {
        SCOPED_TRACE(tool.rawValue().toStdString());
        EXPECT_FALSE(tool.whenToUse().isEmpty());
        EXPECT_TRUE(tool.whenToUse().endsWith(QLatin1Char('.')));
        EXPECT_EQ(tool.steps().size(), fourSteps.contains(tool) ? 4 : 3);
        for (const QString& step : tool.steps())
            EXPECT_FALSE(step.isEmpty());
        total += tool.steps().size();
        // The tool-page kit shows the same guide.
        EXPECT_EQ(tool.info().whenToUse, tool.whenToUse());
        EXPECT_EQ(tool.info().steps, tool.steps());
    }
    EXPECT_EQ(total, 79);
}

TEST(ToolGuidesTest, TextsReadExactlyWithTheirQuotesDollarsAndEllipsis) {
    EXPECT_EQ(Tool(Tool::showMeYourID).whenToUse(),
              QStringLiteral(
                  "You need an app's Bundle ID or Team ID for a profile, a Jamf policy or an allow list."));
    EXPECT_EQ(Tool(Tool::backgroundItems).whenToUse(),
              QStringLiteral("A user sees \"Background item added\" alerts, or you're building a profile to "
                             "approve login items."));
    EXPECT_EQ(
        Tool(Tool::scriptRunner).steps().at(1),
        QStringLiteral("Leave Run as root off unless the script needs it. Turn on policy parameters only if "
                       "your tool passes them ($4 onward in Jamf Pro)."));
    EXPECT_EQ(
        Tool(Tool::profileToBlueprint).steps(),
        (QStringList{
            QStringLiteral(
                "Start with Check All Profiles to see which profiles can move as they are. Nothing "
                "deploys."),
            QStringLiteral(
                "Click Convert… on a Ready row (or load a profile or drop a .mobileconfig below)."),
            QStringLiteral("Read \"What converts\". Anything orange or red needs a decision."),
            QStringLiteral("Pick groups, start with \"Create only\" to test, then deploy when you're happy."),
        }));
    EXPECT_EQ(Tool(Tool::verifiedTokens).steps().at(1),
              QStringLiteral("\"Escrowed to server: YES\" means the Bootstrap Token is with Jamf."));
    EXPECT_EQ(
        Tool(Tool::iconUploader).whenToUse(),
        QStringLiteral("You have a folder of app icons for Self Service or Setup Manager and don't want to "
                       "upload them one by one."));
}

} // namespace
