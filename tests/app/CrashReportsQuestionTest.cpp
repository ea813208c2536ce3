#include "app/CrashReportsQuestion.h"

#include "CrashConsentFixture.h"

#include "app/CrashReporting.h"
#include "app/DocumentController.h"
#include "app/HomeView.h"
#include "platform/CrashBackend.h"
#include "platform/Defaults.h"
#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "support/InMemoryVault.h"
#include "support/RecordingCrashBackend.h"
#include "support/ScriptedPanels.h"
#include "support/WriteFault.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class QuestionFixture : public CrashConsentFixture {
protected:
    int done = 0;
};

} // namespace

TEST_F(QuestionFixture, SendStoresYesStartsReportingThenCallsDone) {
    CrashReportsQuestion question([this] {
        EXPECT_EQ(stored(), true) << "stored before done";
        EXPECT_EQ(log->starts.size(), 1);
        ++done;
    });
    question.open();
    QTest::keyClick(&question, Qt::Key_Return);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(question.isVisible());
}

TEST_F(QuestionFixture, EveryOtherWayOutStoresNoAndClosesReporting) {
    const std::function<void(CrashReportsQuestion&)> ways[] = {
        [](CrashReportsQuestion& q) {
            q.findChild<QPushButton*>(QStringLiteral("crashReports.dontSend"))->click();
        },
        [](CrashReportsQuestion& q) { QTest::keyClick(&q, Qt::Key_Escape); },
        [](CrashReportsQuestion& q) { q.close(); },
    };
    for (const auto& way : ways) {
        UserDefaults::standard().remove(Defaults::sendCrashReports.key());
        done = 0;
        log->closes = 0;
        CrashReportsQuestion question([this] { ++done; });
        question.open();
        way(question);
        EXPECT_EQ(stored(), false);
        EXPECT_EQ(log->closes, 1) << "closing a backend that never started is harmless";
        EXPECT_EQ(done, 1);
    }
    EXPECT_TRUE(log->starts.isEmpty());
}

TEST_F(QuestionFixture, UnderTheTestRunnerSendStillStoresAndCallsDone) {
    qputenv("XCTestConfigurationFilePath", "");
    CrashReportsQuestion question([this] { ++done; });
    question.findChild<QPushButton*>(QStringLiteral("crashReports.send"))->click();
    qunsetenv("XCTestConfigurationFilePath");
    EXPECT_EQ(stored(), true);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log->starts.isEmpty());
}

TEST_F(QuestionFixture, TheHomeWindowAsksOnlyWhileUndecided) {
    ScriptedPanels panels;
    DocumentController documents(panels, {});
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.plist")));
    InMemoryVault vault;
    JamfProConnections connections(defaults, std::nullopt, vault, JamfProClient::sharedSession());
    HomeView::setSheetOnAppear(&CrashReportsQuestion::askIfUndecided);
    UserDefaults::standard().set(Defaults::sendCrashReports.key(), ConfigValue(QStringLiteral("yes")));
    {
        HomeView home(documents, connections);
        home.show();
        // The question follows the window's first frame.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&home));
        QCoreApplication::processEvents();
        auto* question = home.findChild<CrashReportsQuestion*>();
        ASSERT_NE(question, nullptr) << "a text is no answer";
        EXPECT_TRUE(question->isVisible());
        question->findChild<QPushButton*>(QStringLiteral("crashReports.send"))->click();
        EXPECT_FALSE(question->isVisible());
        EXPECT_EQ(stored(), true);
    }
    HomeView again(documents, connections);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    QCoreApplication::processEvents();
    EXPECT_EQ(again.findChild<CrashReportsQuestion*>(), nullptr);
    HomeView::setSheetOnAppear({});
}

namespace {

std::optional<bool> onDisk() {
    return UserDefaults(UserDefaults::standardFilePath()).boolean(Defaults::sendCrashReports.key());
}

} // namespace

// A full disk keeps the answer out of the settings: the sheet says so with the system's
// reason and stays, the answer holds for this run, and a later answer is kept.
TEST_F(QuestionFixture, AnAnswerTheSettingsCannotKeepIsSaidNotPretended) {
    WriteFault fault(WriteFault::Kind::fileSizeLimit);
    ASSERT_TRUE(fault.ready());
    CrashReportsQuestion question([this] { ++done; });
    question.open();
    auto* problem = question.findChild<QLabel*>(QStringLiteral("crashReports.problem"));
    ASSERT_NE(problem, nullptr);
    EXPECT_FALSE(problem->isVisible());

    fault.arm(16);
    question.findChild<QPushButton*>(QStringLiteral("crashReports.dontSend"))->click();
    fault.disarm();
    EXPECT_TRUE(question.isVisible());
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(problem->isVisible());
    EXPECT_TRUE(problem->text().contains(fault.reason())) << qPrintable(problem->text());
    EXPECT_LE(problem->width(), question.width());
    EXPECT_EQ(onDisk(), std::nullopt);
    EXPECT_EQ(log->closes, 1);

    // Escape once told puts the sheet away, the answer not kept.
    QTest::keyClick(&question, Qt::Key_Escape);
    EXPECT_FALSE(question.isVisible());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(onDisk(), std::nullopt);

    CrashReportsQuestion again([this] { ++done; });
    again.open();
    again.findChild<QPushButton*>(QStringLiteral("crashReports.send"))->click();
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(onDisk(), true);
}
