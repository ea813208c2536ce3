#include "IdentityTestEnv.h"
#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"

#include "look/LookButton.h"
#include "toolkit/OutputBox.h"
#include "tools/identity/pages/EnrollmentPage.h"
#include "tools/identity/pages/PssoPage.h"
#include "tools/identity/pages/TicketsPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QUrl>

using PageTestKit::waitUntil;

namespace {

class ReportPagesTest : public PrivateTmpTest {
protected:
    template <typename Page> static QString shown(const Page& page, const char* id) {
        return page.template findChild<OutputBox*>(QString::fromLatin1(id))
            ->template findChild<QPlainTextEdit*>()
            ->toPlainText();
    }
    FakeCommandRunner runner;
};

TEST_F(ReportPagesTest, PssoStatusReportsAndPostsTheReadingForTheBadge) {
    runner.userResults[QStringLiteral("/usr/bin/app-sso")] = {
        fixture(QStringLiteral("app-sso-platform-null.txt")), {}, 0};
    PssoPage page(PageTestKit::context(QStringLiteral("psso"), QStringLiteral("Platform SSO"), runner));
    EXPECT_EQ(shown(page, "psso.output"), QStringLiteral("Nothing yet."));
    QSignalSpy read(&page.controls().statusReading(), &StatusReading::read);
    page.findChild<LookButton*>(QStringLiteral("psso.status"))->click();
    ASSERT_TRUE(waitUntil([&] { return read.size() == 1; }));
    EXPECT_TRUE(read.at(0).at(0).toString().contains(QLatin1String("Device Configuration:\n (null)")));
    EXPECT_TRUE(shown(page, "psso.output").startsWith(QLatin1String("== app-sso platform -s ==")));
    ASSERT_EQ(runner.userCalls().size(), 1);
    EXPECT_EQ(runner.userCalls()[0].args, (QStringList{"platform", "-s"}));

    // The log read posts nothing and passes its predicate as one word.
    page.findChild<LookButton*>(QStringLiteral("psso.logs"))->click();
    ASSERT_TRUE(
        waitUntil([&] { return !page.controls().report().running() && runner.userCalls().size() == 2; }));
    EXPECT_EQ(runner.userCalls()[1].args.last(), QStringLiteral("subsystem == \"com.apple.AppSSO\""));
    EXPECT_EQ(read.size(), 1);
}

TEST_F(ReportPagesTest, PssoDebugLoggingShowsItsResult) {
    QList<QUrl> opened;
    PssoPage page(PageTestKit::context(QStringLiteral("psso"), QStringLiteral("Platform SSO"), runner),
                  nullptr, [&](const QUrl& url) { opened << url; });
    runner.adminResults = {{}, {QStringLiteral("Cancelled: the admin helper isn't turned on."), {}, -128}};
    page.findChild<LookButton*>(QStringLiteral("psso.debugReset"))->click();
    ASSERT_TRUE(waitUntil([&] { return page.debugStatus().has_value(); }));
    EXPECT_EQ(*page.debugStatus(), QStringLiteral("Logging reset."));
    EXPECT_EQ(runner.adminCalls()[0].command,
              QStringLiteral("/usr/bin/log config --reset --subsystem com.apple.AppSSO 2>&1"));
    page.findChild<LookButton*>(QStringLiteral("psso.debugOn"))->click();
    ASSERT_TRUE(waitUntil([&] { return page.debugStatus() != QStringLiteral("Logging reset."); }));
    EXPECT_EQ(*page.debugStatus(),
              QStringLiteral("Cancelled or failed: Cancelled: the admin helper isn't turned on."));
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("psso.debugStatus"))->text(), *page.debugStatus());
    page.findChild<LookButton*>(QStringLiteral("psso.openUsers"))->click();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral(
                          "x-apple.systempreferences:com.apple.Users-Groups-Settings.extension"))});
}

TEST_F(ReportPagesTest, RealmNamesFromTheListing) {
    struct Case {
        const char* json;
        std::optional<QStringList> names;
    };
    const QList<Case> cases{
        {"[]", std::nullopt},
        {"{\"realm\": \"A\"}", std::nullopt},
        {"not json", std::nullopt},
        {"[\"EXAMPLE.COM\", \"CORP.EXAMPLE.COM\"]", QStringList{"EXAMPLE.COM", "CORP.EXAMPLE.COM"}},
        {"[{\"realm\": \"A.COM\"}, {\"site\": \"x\"}, 7, {\"realm\": \"B.COM\"}]",
         QStringList{"A.COM", "B.COM"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TicketsPage::realmNames(c.json), c.names) << c.json;
}

TEST_F(ReportPagesTest, TicketsListThreeSectionsAndRealmDetails) {
    runner.userHandler = [](const QString& path, const QStringList& args) -> ShellResult {
        if (path == QLatin1String("/usr/bin/app-sso") && args == QStringList{"-l", "-j"})
            return {QStringLiteral("[\"EXAMPLE.COM\"]"), QStringLiteral("never shown"), 0};
        if (path == QLatin1String("/usr/bin/app-sso"))
            return {QStringLiteral("realm details"), {}, 0};
        return {{}, {}, 0};
    };
    TicketsPage page(
        PageTestKit::context(QStringLiteral("tickets"), QStringLiteral("SSO and Kerberos Tickets"), runner));
    page.findChild<LookButton*>(QStringLiteral("tickets.check"))->click();
    ASSERT_TRUE(
        waitUntil([&] { return runner.userCalls().size() == 3 && !page.controls().report().running(); }));
    EXPECT_EQ(page.controls().report().text().count(QLatin1String("== ")), 3);
    page.findChild<LookButton*>(QStringLiteral("tickets.details"))->click();
    ASSERT_TRUE(
        waitUntil([&] { return runner.userCalls().size() == 5 && !page.controls().report().running(); }));
    EXPECT_EQ(runner.userCalls()[4].args, (QStringList{"-i", "EXAMPLE.COM", "-v"}));
    EXPECT_TRUE(page.controls().report().text().startsWith(QLatin1String("== Realm EXAMPLE.COM ==")));
    EXPECT_FALSE(page.controls().report().text().contains(QLatin1String("never shown")));

    runner.userHandler = [](const QString&, const QStringList&) {
        return ShellResult{QStringLiteral("{}"), {}, 0};
    };
    page.findChild<LookButton*>(QStringLiteral("tickets.details"))->click();
    ASSERT_TRUE(waitUntil(
        [&] { return page.controls().report().text() == QStringLiteral("No SSO realms configured."); }));
}

TEST_F(ReportPagesTest, EnrollmentStatusPostsAndProfilesRunAsRootQuoted) {
    runner.userResults[QStringLiteral("/usr/bin/profiles")] = {
        fixture(QStringLiteral("profiles-enrollment-ade.txt")), {}, 0};
    EnrollmentPage page(
        PageTestKit::context(QStringLiteral("enrollment"), QStringLiteral("Enrollment"), runner));
    QSignalSpy read(&page.controls().statusReading(), &StatusReading::read);
    auto* status = page.findChild<LookButton*>(QStringLiteral("enrollment.status"));
    status->click();
    ASSERT_TRUE(waitUntil([&] { return read.size() == 1; }));
    EXPECT_TRUE(read.at(0).at(0).toString().contains(QLatin1String("Enrolled via DEP: Yes")));

    runner.adminResults = {{QStringLiteral("There are no configuration profiles installed"), {}, 0}};
    page.findChild<LookButton*>(QStringLiteral("enrollment.profiles"))->click();
    ASSERT_TRUE(
        waitUntil([&] { return !runner.adminCalls().isEmpty() && !page.controls().report().running(); }));
    EXPECT_EQ(runner.adminCalls()[0].command, QStringLiteral("'/usr/bin/profiles' 'list' '-all' 2>&1"));
    EXPECT_EQ(read.size(), 1) << "the profiles read posts no badge";
    EXPECT_TRUE(status->isEnabled());
    EXPECT_EQ(status->text(), QStringLiteral("Enrollment Status"));
}

} // namespace
