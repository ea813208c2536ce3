#include "IdentityTestEnv.h"
#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"

#include "look/LookButton.h"
#include "model/UserFacingError.h"
#include "toolkit/OutputBox.h"
#include "tools/identity/pages/PssoPage.h"
#include "tools/identity/pages/TicketsPage.h"
#include "tools/identity/pages/VerifiedTokensPage.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <functional>
#include <stdexcept>

using PageTestKit::waitUntil;

namespace {

// A failure that escapes a page's work, of our kind or any other, ends the work: its
// text is on the page and nothing there stays busy.
class PageWorkFailureTest : public PrivateTmpTest {
protected:
    struct Failure {
        const char* name;
        std::function<void()> raise;
        QString text;
    };
    static QList<Failure> failures() {
        return {{"ours", [] { throw UserFacingError(QStringLiteral("The admin helper went away.")); },
                 QStringLiteral("The admin helper went away.")},
                {"another kind", [] { throw std::runtime_error("vector too long"); },
                 QStringLiteral("vector too long")}};
    }
    static QString shown(const QWidget& page, const char* id) {
        return page.findChild<OutputBox*>(QString::fromLatin1(id))
            ->findChild<QPlainTextEdit*>()
            ->toPlainText();
    }
    static LookButton* button(const QWidget& page, const char* id) {
        return page.findChild<LookButton*>(QString::fromLatin1(id));
    }
    FakeCommandRunner runner;
};

TEST_F(PageWorkFailureTest, AStateActionThatThrowsEndsWithItsMessage) {
    for (const Failure& failure : failures()) {
        SCOPED_TRACE(failure.name);
        runner.adminHandler = [&](const FakeCommandRunner::Call&) -> ShellResult {
            failure.raise();
            return {};
        };
        VerifiedTokensPage page(PageTestKit::context(QStringLiteral("verifiedTokens"),
                                                     QStringLiteral("Verified Tokens"), runner));
        button(page, "tokens.check")->click();
        ASSERT_TRUE(waitUntil([&] { return !page.tokens().running(); }));
        EXPECT_EQ(shown(page, "tokens.output"), failure.text);
        EXPECT_TRUE(button(page, "tokens.check")->isEnabled());
        EXPECT_EQ(button(page, "tokens.check")->text(), QStringLiteral("Check This Mac"));
    }
}

TEST_F(PageWorkFailureTest, ARootSwitchThatThrowsEndsWithItsMessage) {
    for (const Failure& failure : failures()) {
        SCOPED_TRACE(failure.name);
        runner.adminHandler = [&](const FakeCommandRunner::Call&) -> ShellResult {
            failure.raise();
            return {};
        };
        PssoPage page(PageTestKit::context(QStringLiteral("psso"), QStringLiteral("Platform SSO"), runner),
                      nullptr, [](const QUrl&) {});
        page.show();
        button(page, "psso.debugOn")->click();
        ASSERT_TRUE(waitUntil([&] { return page.debugStatus().has_value(); }));
        EXPECT_EQ(*page.debugStatus(), failure.text);
        const auto* line = page.findChild<QLabel*>(QStringLiteral("psso.debugStatus"));
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), failure.text);
        EXPECT_TRUE(button(page, "psso.debugOn")->isEnabled());
        EXPECT_TRUE(button(page, "psso.debugReset")->isEnabled());
    }
}

TEST_F(PageWorkFailureTest, AReportReadThatThrowsEndsWithItsMessage) {
    for (const Failure& failure : failures()) {
        SCOPED_TRACE(failure.name);
        // The realm listing first, then a read of the whole report.
        runner.userHandler = [&](const QString&, const QStringList&) -> ShellResult {
            failure.raise();
            return {};
        };
        TicketsPage page(PageTestKit::context(QStringLiteral("tickets"), QStringLiteral("Tickets"), runner));
        button(page, "tickets.details")->click();
        ASSERT_TRUE(waitUntil([&] { return shown(page, "tickets.output").contains(failure.text); }));
        EXPECT_FALSE(page.controls().report().running());
        EXPECT_TRUE(button(page, "tickets.details")->isEnabled());

        button(page, "tickets.check")->click();
        ASSERT_TRUE(waitUntil([&] { return !page.controls().report().running(); }));
        EXPECT_TRUE(shown(page, "tickets.output").endsWith(failure.text));
        EXPECT_TRUE(button(page, "tickets.check")->isEnabled());
        EXPECT_EQ(button(page, "tickets.check")->text(), QStringLiteral("Check Tickets"));
    }
}

} // namespace
