#include "tools/shell/ToolPages.h"
#include "tools/shell/ToolStatus.h"

#include "look/LookButton.h"

#include "../../support/FakeCommandRunner.h"
#include "../../support/PageTestKit.h"
#include "MacOutput.h"
#include "ShellPrinters.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Tone = ToolBadge::Tone;

struct StatusPage {
    Tool tool;
    const char* id;
    const char* title;
    const char* command;
    const char* button;
};

const StatusPage statusPages[] = {
    {Tool::enrollment, "enrollment", "Enrollment", "/usr/bin/profiles", "enrollment.status"},
    {Tool::psso, "psso", "Platform SSO", "/usr/bin/app-sso", "psso.status"},
};

std::optional<ToolBadge> readStatus(const StatusPage& p, CommandRunner& runner) {
    ToolStatus status;
    std::unique_ptr<QWidget> page(ToolPages::make(
        p.tool, PageTestKit::context(QString::fromLatin1(p.id), QString::fromLatin1(p.title), runner),
        status));
    page->findChild<LookButton*>(QString::fromLatin1(p.button))->click();
    EXPECT_TRUE(PageTestKit::waitUntil([&] { return status.badge(p.tool).has_value(); }));
    return status.badge(p.tool);
}

} // namespace

// A status read whose command is not there says nothing about the Mac: the tile says the
// tool couldn't check, as the security checks do, not "Not enrolled" or "Not set up".
TEST(ToolPagesBadges, AStatusReadThatCouldNotRunCouldNotCheck) {
    for (const StatusPage& p : statusPages) {
        SCOPED_TRACE(p.id);
        if (QFileInfo::exists(QString::fromLatin1(p.command)))
            GTEST_SKIP() << p.command << " is installed here";
        EXPECT_EQ(readStatus(p, CommandRunner::shell()), (ToolBadge{"Couldn't check", Tone::info}));
    }
}

TEST(ToolPagesBadges, AStatusReadThatRanGivesTheToolsOwnBadge) {
    FakeCommandRunner mac;
    mac.userResults = {
        {QStringLiteral("/usr/bin/profiles"), {macOutput("profiles-enrollment-ade.txt"), {}, 0}},
        {QStringLiteral("/usr/bin/app-sso"), {macOutput("app-sso-platform-null.txt"), {}, 0}},
    };
    EXPECT_EQ(readStatus(statusPages[0], mac), (ToolBadge{"ADE enrolled", Tone::ok}));
    EXPECT_EQ(readStatus(statusPages[1], mac), (ToolBadge{"Not registered", Tone::info}));
    // A command that ran and failed still speaks for the Mac.
    FakeCommandRunner failing;
    failing.fallback = {QString(), QStringLiteral("profiles: not permitted"), 1};
    EXPECT_EQ(readStatus(statusPages[0], failing), (ToolBadge{"Not enrolled", Tone::warn}));
}
