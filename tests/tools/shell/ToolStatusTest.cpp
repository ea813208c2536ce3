#include "tools/shell/ToolStatus.h"

#include "exec/Completion.h"
#include "model/Clock.h"

#include "../../support/AwaitTask.h"
#include "../../support/FakeCommandRunner.h"
#include "MacOutput.h"
#include "ShellPrinters.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using Tone = ToolBadge::Tone;

// What a Mac prints for the three quick-check commands.
void answerAsAMac(FakeCommandRunner& mac) {
    mac.userResults = {
        {QStringLiteral("/usr/bin/fdesetup"), {macOutput("fdesetup-status-encrypting.txt"), {}, 0}},
        {QStringLiteral("/usr/bin/profiles"), {macOutput("profiles-enrollment-ade.txt"), {}, 0}},
        {QStringLiteral("/usr/bin/app-sso"), {macOutput("app-sso-platform-null.txt"), {}, 0}},
    };
}

QStringList commandLines(const FakeCommandRunner& runner) {
    QStringList lines;
    for (const FakeCommandRunner::Call& call : runner.userCalls())
        lines.append((QStringList{call.path} + call.args).join(QLatin1Char(' ')));
    return lines;
}

class ToolStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        answerAsAMac(mac);
        Clock::setSource([] { return QDateTime(QDate(2026, 3, 4), QTime(9, 41), QTimeZone::utc()); });
    }
    void TearDown() override { Clock::setSource({}); }

    QuickCheckSources sources() {
        QuickCheckSources s;
        s.security = []() -> QCoro::Task<QList<CheckRow>> {
            co_return QList<CheckRow>{
                CheckRow(QStringLiteral("Application Firewall"), QStringLiteral("Off"), false)};
        };
        s.network = []() -> QCoro::Task<QuickCheckSources::NetworkTally> { co_return {1, 8}; };
        s.diskUsage = [] { return std::optional<QuickCheckSources::DiskUsage>({{41, 200}}); };
        s.runner = &mac;
        return s;
    }

    FakeCommandRunner mac;
};

TEST_F(ToolStatusTest, QuickChecksPostSixBadgesInOrderAndEndDone) {
    ToolStatus status(sources());
    QList<Tool> order;
    QList<ToolStatus::QuickState> states;
    QObject::connect(&status, &ToolStatus::changed, [&] {
        for (auto it = status.badges().begin(); it != status.badges().end(); ++it)
            if (!order.contains(it.key()))
                order.append(it.key());
        if (states.isEmpty() || states.last() != status.quick())
            states.append(status.quick());
    });

    await(status.runQuickChecks());

    EXPECT_EQ(order, (QList<Tool>{Tool::securityPosture, Tool::macHealth, Tool::networkCheck, Tool::fileVault,
                                  Tool::enrollment, Tool::psso}));
    EXPECT_EQ(status.badge(Tool::securityPosture), (ToolBadge{QStringLiteral("Firewall off"), Tone::bad}));
    EXPECT_EQ(status.badge(Tool::macHealth), (ToolBadge{QStringLiteral("Disk 80% full"), Tone::warn}));
    EXPECT_EQ(status.badge(Tool::networkCheck), (ToolBadge{QStringLiteral("1 of 8 unreachable"), Tone::bad}));
    EXPECT_EQ(status.badge(Tool::fileVault), (ToolBadge{QStringLiteral("Encrypting"), Tone::info}));
    EXPECT_EQ(status.badge(Tool::enrollment), (ToolBadge{QStringLiteral("ADE enrolled"), Tone::ok}));
    EXPECT_EQ(status.badge(Tool::psso), (ToolBadge{QStringLiteral("Not registered"), Tone::info}));
    EXPECT_EQ(commandLines(mac), (QStringList{QStringLiteral("/usr/bin/fdesetup status"),
                                              QStringLiteral("/usr/bin/profiles status -type enrollment"),
                                              QStringLiteral("/usr/bin/app-sso platform -s")}));
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(states[0].kind, ToolStatus::QuickState::running);
    EXPECT_EQ(states[1], ToolStatus::QuickState::doneAt(Clock::now()));
}

TEST_F(ToolStatusTest, AllChecksStartBeforeTheFirstResultIsTaken) {
    Completion<QList<CheckRow>> rows;
    QuickCheckSources s = sources();
    s.security = [rows]() -> QCoro::Task<QList<CheckRow>> { co_return co_await rows; };
    ToolStatus status(s);
    QCoro::Task<void> run = status.runQuickChecks();
    // The security reads are still out, yet the three commands have started.
    EXPECT_EQ(mac.calls.size(), 3);
    EXPECT_EQ(status.quick().kind, ToolStatus::QuickState::running);
    EXPECT_TRUE(status.badges().isEmpty());
    // A second request during the run changes nothing.
    await(status.runQuickChecks());
    EXPECT_EQ(mac.calls.size(), 3);
    rows.complete({});
    await(std::move(run));
    EXPECT_EQ(status.badge(Tool::securityPosture), (ToolBadge{QStringLiteral("All checks pass"), Tone::ok}));
    EXPECT_EQ(status.quick().kind, ToolStatus::QuickState::done);
}

TEST_F(ToolStatusTest, ACommandThatCannotStartPostsNoBadgeAndKeepsTheOldOne) {
    // The real runner, asked for programs that do not exist here.
    QTemporaryDir nowhere;
    QuickCheckSources s = sources();
    for (const char* path : {"/usr/bin/fdesetup", "/usr/bin/profiles", "/usr/bin/app-sso"})
        mac.realPaths.insert(QString::fromLatin1(path), nowhere.filePath(QStringLiteral("absent")));
    s.runner = &mac;
    s.diskUsage = [] { return std::optional<QuickCheckSources::DiskUsage>(); };
    ToolStatus status(s);
    status.post(Tool::enrollment, ToolBadge{QStringLiteral("ADE enrolled"), Tone::ok});

    await(status.runQuickChecks());

    EXPECT_EQ(status.badge(Tool::fileVault), std::nullopt);
    EXPECT_EQ(status.badge(Tool::psso), std::nullopt);
    EXPECT_EQ(status.badge(Tool::enrollment), (ToolBadge{QStringLiteral("ADE enrolled"), Tone::ok}));
    // No disk size: Mac Health keeps no badge; the other checks still post.
    EXPECT_EQ(status.badge(Tool::macHealth), std::nullopt);
    EXPECT_TRUE(status.badge(Tool::securityPosture));
    EXPECT_EQ(status.quick().kind, ToolStatus::QuickState::done);
}

TEST_F(ToolStatusTest, AFailingCommandThatRanStillPostsItsNegativeBadge) {
    mac.userResults.insert(QStringLiteral("/usr/bin/fdesetup"), {{}, QStringLiteral("fdesetup: error"), 1});
    ToolStatus status(sources());
    await(status.runQuickChecks());
    EXPECT_EQ(status.badge(Tool::fileVault), (ToolBadge{QStringLiteral("FileVault Off"), Tone::bad}));
}

TEST_F(ToolStatusTest, PostingNothingKeepsABadgeAndEqualMapsAreSilent) {
    ToolStatus status;
    QSignalSpy changed(&status, &ToolStatus::changed);
    status.post(Tool::psso, ToolBadge{QStringLiteral("Registered"), Tone::ok});
    status.post(Tool::psso, std::nullopt);
    EXPECT_EQ(status.badge(Tool::psso), (ToolBadge{QStringLiteral("Registered"), Tone::ok}));
    EXPECT_EQ(changed.count(), 1);
    status.setBadges(status.badges());
    EXPECT_EQ(changed.count(), 1);
    status.setBadge(Tool::psso, ToolBadge{QStringLiteral("Registered"), Tone::ok});
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ToolStatusTest, RunAgainGoesBackToRunningAndEndsWithTheNewTime) {
    ToolStatus status(sources());
    await(status.runQuickChecks());
    const QDateTime later(QDate(2026, 3, 4), QTime(10, 5), QTimeZone::utc());
    Clock::setSource([later] { return later; });
    QList<ToolStatus::QuickState::Kind> kinds;
    QSignalSpy changed(&status, &ToolStatus::changed);
    QObject::connect(&status, &ToolStatus::changed, [&] {
        if (kinds.isEmpty() || kinds.last() != status.quick().kind)
            kinds.append(status.quick().kind);
    });
    await(status.runQuickChecks());
    EXPECT_EQ(kinds, (QList<ToolStatus::QuickState::Kind>{ToolStatus::QuickState::running,
                                                          ToolStatus::QuickState::done}));
    // Each of the six badges and the two states of the run notify once.
    EXPECT_EQ(changed.count(), 8);
    EXPECT_EQ(status.quick().finishedAt, later);
}

} // namespace
