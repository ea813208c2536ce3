#include "support/AwaitTask.h"

#include "support/FakeCommandRunner.h"
#include "support/PageTestKit.h"
#include <gtest/gtest.h>

#include "look/KindBadge.h"
#include "look/LookButton.h"
#include "toolkit/OutputBox.h"
#include "tools/maintenance/NetworkCheck.h"
#include "tools/maintenance/pages/NetworkCheckPage.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>

using PageTestKit::waitUntil;

namespace {

// A loopback port with nobody listening: bound, then released.
quint16 closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

const QString enrolled = QStringLiteral("Enrolled via DEP: Yes\nMDM enrollment: Yes (User Approved)\n"
                                        "MDM server: https://acme.jamfcloud.com/mdm/ServerURL\n");

TEST(NetworkCheckText, MdmServerLine) {
    const struct {
        QString text;
        std::optional<QString> server;
    } cases[] = {
        {enrolled, QStringLiteral("https://acme.jamfcloud.com/mdm/ServerURL")},
        {"  MDM server: https://x.example:8443/a  \r\n", QStringLiteral("https://x.example:8443/a")},
        {"\tMDM server:\t \nMDM server: https://later.example\n", std::nullopt},
        {"MDM server:", std::nullopt},
        {"mdm server: https://x.example\n", std::nullopt},
        {"Enrolled via DEP: No\nMDM enrollment: No\n", std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("a\u2028MDM server: y.example"), QStringLiteral("y.example")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetworkCheck::mdmServer(c.text), c.server) << c.text.toStdString();
}

TEST(NetworkCheckText, FieldHostAndReportLines) {
    EXPECT_EQ(NetworkCheck::fieldHost("acme.jamfcloud.com"), "acme.jamfcloud.com");
    EXPECT_EQ(NetworkCheck::fieldHost(" https://mdm.example.com:8443/path/// "), "mdm.example.com");
    EXPECT_EQ(NetworkCheck::fieldHost("   "), std::nullopt);
    EXPECT_EQ(NetworkCheck::fieldHost(QString()), std::nullopt);
    EXPECT_EQ(NetworkCheck::milliseconds(0.0429), "42");
    EXPECT_EQ(NetworkCheck::milliseconds(0.0009), "0");
    NetworkCheck::Target t{"Push notifications", "courier.push.apple.com", 5223, std::nullopt};
    EXPECT_EQ(NetworkCheck::status(t), "…");
    t.result = NetworkProbe::Outcome{false, 0, "Timed out after 5 s"};
    EXPECT_EQ(NetworkCheck::status(t), "FAIL Timed out after 5 s");
    EXPECT_EQ(t.id(), "courier.push.apple.com:5223");
    const auto hosts = NetworkCheck::appleHosts();
    ASSERT_EQ(hosts.size(), 7);
    EXPECT_EQ(hosts[4].port, 5223);
    EXPECT_EQ(hosts[4].host, hosts[5].host);
}

TEST(NetworkProbeTest, ConnectsToALoopbackListenerAndReportsARefusal) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const auto ok = await(NetworkProbe::probe("127.0.0.1", server.serverPort(), 5));
    EXPECT_TRUE(ok.ok) << ok.error.toStdString();
    EXPECT_GE(ok.seconds, 0);
    const auto refused = await(NetworkProbe::probe("127.0.0.1", closedPort(), 5));
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_NE(refused.error, "Timed out after 5 s");
}

class NetworkCheckPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
        closed = closedPort();
        hosts = {{"Enrollment", "127.0.0.1", listener.serverPort()},
                 {"Push notifications", "127.0.0.1", closed},
                 {"Push notifications", "127.0.0.1", listener.serverPort()}};
        runner.userResults["/usr/bin/profiles"] = {status, {}, 0};
    }
    std::unique_ptr<NetworkCheckPage> makePage() {
        auto check = std::make_shared<NetworkCheck>(
            runner, NetworkProbe::probe, [this] { return active; }, hosts);
        return std::make_unique<NetworkCheckPage>(
            PageTestKit::context("networkCheck", "Network Check", runner), check);
    }

    QTcpServer listener;
    quint16 closed = 0;
    QList<NetworkCheck::Host> hosts;
    QString status;
    std::optional<QString> active;
    FakeCommandRunner runner;
};

TEST_F(NetworkCheckPageTest, FieldFillsFromEnrollmentThenTheActiveConnection) {
    runner.userResults["/usr/bin/profiles"] = {enrolled, {}, 0};
    auto page = makePage();
    page->show();
    auto* field = page->findChild<QLineEdit*>("network.server");
    ASSERT_TRUE(waitUntil([&] { return !field->text().isEmpty(); }));
    EXPECT_EQ(field->text(), "https://acme.jamfcloud.com/mdm/ServerURL");
    EXPECT_EQ(runner.calls[0].args, (QStringList{"status", "-type", "enrollment"}));

    // Shown again with text in the field: no command.
    page->hide();
    page->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(runner.calls.size(), 1);

    runner.userResults["/usr/bin/profiles"] = {"Enrolled via DEP: No\n", {}, 0};
    active = QStringLiteral("  acme.jamfcloud.com/ ");
    auto second = makePage();
    second->show();
    auto* secondField = second->findChild<QLineEdit*>("network.server");
    ASSERT_TRUE(waitUntil([&] { return !secondField->text().isEmpty(); }));
    EXPECT_EQ(secondField->text(), "acme.jamfcloud.com");

    active.reset();
    auto third = makePage();
    third->show();
    ASSERT_TRUE(waitUntil([&] { return runner.calls.size() == 3; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(third->findChild<QLineEdit*>("network.server")->text().isEmpty());
}

TEST_F(NetworkCheckPageTest, ACheckProbesEveryHostWithTheServerFirstAndKeepsRowOrder) {
    auto page = makePage();
    page->show();
    auto* field = page->findChild<QLineEdit*>("network.server");
    field->setText("localhost:8443/path");
    emit field->textEdited(field->text());
    QSignalSpy checked(&page->check(), &NetworkCheck::checked);
    page->findChild<LookButton*>("network.run")->click();
    EXPECT_EQ(page->findChild<LookButton*>("network.run")->text(), "Checking…");
    EXPECT_FALSE(page->findChild<LookButton*>("network.run")->isEnabled());
    const auto* report = page->findChild<OutputBox*>("network.report");
    EXPECT_TRUE(report->text().startsWith("Device management server  localhost:443  "));
    ASSERT_TRUE(waitUntil([&] { return !page->check().running(); }, 15000));
    const QStringList lines = report->text().split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Device management server  localhost:443  "));
    EXPECT_TRUE(
        lines[1].startsWith("Enrollment  127.0.0.1:" + QString::number(listener.serverPort()) + "  OK "))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" ms"));
    EXPECT_TRUE(lines[2].startsWith("Push notifications  127.0.0.1:" + QString::number(closed) + "  FAIL "));
    QStringList badges;
    for (auto* badge : page->findChildren<KindBadge*>("network.badge"))
        badges << badge->text();
    ASSERT_EQ(badges.size(), 4);
    EXPECT_EQ(badges[2], "Failed");
    EXPECT_TRUE(badges[1].endsWith(" ms"));
    ASSERT_EQ(checked.size(), 1);
    EXPECT_EQ(checked[0][1].toInt(), 4);
    EXPECT_GE(checked[0][0].toInt(), 1);
    EXPECT_EQ(page->findChild<LookButton*>("network.run")->text(), "Run Check");
}

TEST_F(NetworkCheckPageTest, RowsAreRebuiltOnlyWhenTheHostsListedChange) {
    auto page = makePage();
    page->show();
    NetworkCheck& check = page->check();
    QList<NetworkCheck::Target> targets{{"Enrollment", "a.example", 443, std::nullopt},
                                        {"Push notifications", "b.example", 5223, std::nullopt}};
    check.setTargets(targets);
    const QList<QWidget*> rows = page->findChildren<QWidget*>("network.row");
    ASSERT_EQ(rows.size(), 2);
    const QPointer<QWidget> firstRow = rows[0];
    const auto visibleMarks = [&](const char* name) {
        int n = 0;
        for (QWidget* mark : page->findChildren<QWidget*>(name))
            n += mark->isVisible() && mark->width() > 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(visibleMarks("network.pending"), 2);

    // The field and a settled probe leave the rows in place; the settled row shows its time.
    QSignalSpy changed(&check, &NetworkCheck::changed);
    check.setServerURL("mdm.example");
    targets[1].result = NetworkProbe::Outcome{true, 0.012, {}};
    check.setTargets(targets);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(page->findChildren<QWidget*>("network.row"), rows);
    EXPECT_EQ(page->findChild<QLineEdit*>("network.server")->text(), "mdm.example");
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleMarks("network.pending"), 1);
    ASSERT_EQ(visibleMarks("network.badge"), 1);
    EXPECT_EQ(page->findChild<KindBadge*>("network.badge")->text(), "12 ms");
    EXPECT_TRUE(page->findChild<OutputBox*>("network.report")->text().contains("b.example:5223  OK 12 ms"));

    // Another host list is laid out anew.
    targets.removeFirst();
    check.setTargets(targets);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstRow.isNull());
    EXPECT_EQ(page->findChildren<QWidget*>("network.row").size(), 1);
}

TEST_F(NetworkCheckPageTest, BlankFieldChecksTheTableAloneAndQuickCheckCountsTheServer) {
    auto page = makePage();
    page->show();
    page->findChild<QLineEdit*>("network.server")->setText("   ");
    page->check().setServerURL("   ");
    page->runCheck();
    ASSERT_TRUE(waitUntil([&] { return !page->check().running(); }, 15000));
    EXPECT_EQ(page->check().targets().size(), 3);

    runner.userResults["/usr/bin/profiles"] = {"MDM server: https://127.0.0.1/mdm\n", {}, 0};
    const auto withServer = await(NetworkCheck::quickCheck(runner, NetworkProbe::probe, hosts));
    EXPECT_EQ(withServer.total, 4);
    EXPECT_GE(withServer.failed, 1);
    runner.userResults["/usr/bin/profiles"] = {"MDM server: acme.jamfcloud.com\n", {}, 0};
    const auto bare = await(NetworkCheck::quickCheck(runner, NetworkProbe::probe, hosts));
    EXPECT_EQ(bare.total, 3);
    EXPECT_EQ(bare.failed, 1);
}

} // namespace
