#include "support/FakeCommandRunner.h"
#include "support/HeldRunner.h"
#include "support/PageTestKit.h"

#include "look/SegmentedPicker.h"
#include "toolkit/OutputBox.h"
#include "tools/profile_helpers/BackgroundItems.h"
#include "tools/profile_helpers/pages/BackgroundItemsPage.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using Item = BackgroundItems::Item;
using Show = BackgroundItems::Show;
using PageTestKit::waitUntil;

namespace {

QString fixture(const char* name) {
    QFile file(QStringLiteral(TESSELLON_TEST_DATA "/profile_helpers/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString section(int uid, const QString& records) {
    return QString("========================\n Records for UID %1 : 7E868DFC\n========================\n\n")
               .arg(uid) +
           records;
}

QString record(int n, const QString& lines) {
    return QString(" #%1:\n").arg(n) + lines + "\n";
}

} // namespace

TEST(BackgroundItems, RealOutputKeepsTheSystemWideSectionBesideTheUsers) {
    const QList<Item> items = BackgroundItems::parse(fixture("sfltool-dumpbtm-system.txt"), 501);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], (Item{"backup", "Example Corp", "ABCDE12345", "8.com.example.backup",
                              "legacy agent (0x10008)", true}))
        << "disabled but allowed counts as approved";
    EXPECT_EQ(items[1], (Item{"Example App", "Example Corp", "", "2.com.example.app", "app (0x2)", true}));
    EXPECT_EQ(items[2],
              (Item{"exampled", "(null)", "", "16.com.example.daemon", "legacy daemon (0x10010)", false}));
    EXPECT_EQ(items[2].bundleID(), "com.example.daemon");
    EXPECT_EQ(BackgroundItems::sections(fixture("sfltool-dumpbtm-system.txt")).keys(), (QList<int>{-2, 501}));

    const QList<Item> embedded = BackgroundItems::parse(fixture("sfltool-dumpbtm-embedded.txt"), 501);
    ASSERT_EQ(embedded.size(), 2) << "the embedded items' lines are no records";
    EXPECT_EQ(embedded[0].identifier, "2.com.1password.1password");
    EXPECT_EQ(embedded[0].bundleID(), "com.1password.1password");
    EXPECT_TRUE(embedded[0].approved);
    EXPECT_FALSE(embedded[1].approved);
    EXPECT_EQ(embedded[1].teamID, "");
}

TEST(BackgroundItems, ParseRules) {
    const struct {
        const char* what;
        QString text;
        QStringList names; // of the items kept for uid 501
    } cases[] = {
        {"no name and no identifier: dropped; only an identifier: kept",
         section(501, record(1, "Type: app (0x2)") + record(2, "Identifier: 2.com.a")),
         {""}},
        {"before any section, and under a section without a number: dropped",
         record(1, "Name: early") + "Records for UID : x\n" + record(2, "Name: nameless") +
             section(501, record(3, "Name: kept")),
         {"kept"}},
        {"two sections of one user add up in text order",
         section(501, record(1, "Name: first")) + section(0, record(1, "Name: root")) +
             section(501, record(1, "Name: second")),
         {"first", "second"}},
        {"a key that only ends in Identifier is not the identifier",
         section(501, record(1, "Bundle Identifier: com.x\nName: n")),
         {"n"}},
        {"a record start with text after its colon is a key line",
         section(501, record(1, "Name: one") + " #2: more\nName: renamed\n"),
         {"renamed"}},
    };
    for (const auto& c : cases) {
        QStringList names;
        for (const Item& item : BackgroundItems::parse(c.text, 501))
            names << item.name;
        EXPECT_EQ(names, c.names) << c.what;
    }
    EXPECT_EQ(BackgroundItems::parse(section(501, record(1, "Name: a\nBundle Identifier: com.x")), 501)[0]
                  .identifier,
              "");

    const std::pair<const char*, bool> dispositions[] = {
        {"", false},
        {"Disposition: [enabled, disallowed, visible] (0x9)", false},
        {"Disposition: [disabled, allowed] (0xa)", true},
        {"Disposition: [enabled, Allowed]", false},
        {"Disposition: allowed", false},
        {"Disposition: [enabled, allowed", true},
    };
    for (const auto& [line, approved] : dispositions)
        EXPECT_EQ(
            BackgroundItems::parse(section(501, record(1, QString("Name: x\n") + line)), 501)[0].approved,
            approved)
            << line;
}

TEST(BackgroundItems, AUserWithoutRecordsSeesEveryone) {
    const auto sections =
        BackgroundItems::sections(section(502, record(1, "Name: b")) + section(-2, record(1, "Name: s")));
    const BackgroundItems::Selection none = BackgroundItems::select(sections, 501);
    EXPECT_FALSE(none.ownRecords);
    EXPECT_EQ(none.items.size(), 2);
    const BackgroundItems::Selection own = BackgroundItems::select(sections, 502);
    EXPECT_TRUE(own.ownRecords);
    EXPECT_EQ(own.items.size(), 2) << "the system-wide items stand beside the user's";
    EXPECT_TRUE(BackgroundItems::select({}, 501).items.isEmpty());
}

TEST(BackgroundItems, ReportSortsByNameAndFilters) {
    const QList<Item> items{{"beta", "B Corp", "TEAM", "2.com.b", "app (0x2)", true},
                            {"Alpha", "", "", "4.com.a", "login item (0x4)", false},
                            {"alpha", "A", "", "com.a2", "app (0x2)", true}};
    EXPECT_EQ(
        BackgroundItems::report(items, Show::all),
        "Alpha\n  Status: NOT Approved\n  Developer: \n  Team ID: \n  Identifier: com.a\n  Type: login item "
        "(0x4)\n\n"
        "alpha\n  Status: Approved\n  Developer: A\n  Team ID: \n  Identifier: com.a2\n  Type: app (0x2)\n\n"
        "beta\n  Status: Approved\n  Developer: B Corp\n  Team ID: TEAM\n  Identifier: com.b\n  Type: app "
        "(0x2)");
    EXPECT_TRUE(BackgroundItems::report(items, Show::approved).startsWith("alpha\n"));
    EXPECT_EQ(BackgroundItems::count(items, Show::notApproved), 1);
    EXPECT_EQ(BackgroundItems::report({}, Show::all), "");
}

class BackgroundItemsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        page = std::make_unique<BackgroundItemsPage>(
            PageTestKit::context("backgroundItems", "Approved Background Items", held));
        page->setUserIDForTesting(501);
    }
    void run(const ShellResult& result) {
        fake.adminResults = {result};
        int before = int(fake.calls.size());
        button()->click();
        ASSERT_TRUE(waitUntil([&] { return !page->isRunning() && fake.calls.size() > before; }));
    }
    QPushButton* button() { return page->findChild<QPushButton*>("backgroundItems.list"); }
    SegmentedPicker* picker() { return page->findChild<SegmentedPicker*>("backgroundItems.show"); }
    OutputBox* output() { return page->findChild<OutputBox*>("backgroundItems.output"); }
    QLabel* label(const char* name) { return page->findChild<QLabel*>(name); }

    FakeCommandRunner fake;
    HeldRunner held{fake};
    std::unique_ptr<BackgroundItemsPage> page;
};

TEST_F(BackgroundItemsPageTest, ListsThroughTheHelperAndFilters) {
    EXPECT_FALSE(picker()->isVisibleTo(page.get()));
    held.holding = true;
    fake.adminResults = {{fixture("sfltool-dumpbtm-system.txt"), {}, 0}};
    button()->click();
    ASSERT_TRUE(waitUntil([&] { return !fake.calls.isEmpty(); }));
    EXPECT_EQ(button()->text(), "Reading…");
    EXPECT_FALSE(button()->isEnabled());
    page->load();
    held.release.start(0);
    ASSERT_TRUE(waitUntil([&] { return !page->isRunning(); }));
    ASSERT_EQ(fake.calls.size(), 1) << "one run at a time";
    EXPECT_EQ(fake.calls[0].command, "/usr/bin/sfltool dumpbtm 2>&1");
    EXPECT_EQ(button()->text(), "List Background Items");

    EXPECT_TRUE(picker()->isVisibleTo(page.get()));
    EXPECT_EQ(picker()->segment(0)->text(), "Approved (2)");
    EXPECT_EQ(picker()->segment(1)->text(), "Not approved (1)");
    EXPECT_EQ(picker()->segment(2)->text(), "All (3)");
    EXPECT_TRUE(output()->text().startsWith("backup\n  Status: Approved\n"));
    EXPECT_FALSE(output()->text().contains("exampled"));
    EXPECT_FALSE(label("backgroundItems.note")->isVisibleTo(page.get()));
    picker()->segment(1)->click();
    EXPECT_EQ(output()->text(), "exampled\n  Status: NOT Approved\n  Developer: (null)\n  Team ID: \n"
                                "  Identifier: com.example.daemon\n  Type: legacy daemon (0x10010)");
    EXPECT_EQ(BackgroundItemsPage::fileName(Show::notApproved, QDate(2026, 12, 31)),
              "BackgroundItems-Notapproved-2026-12-31.txt");
}

TEST_F(BackgroundItemsPageTest, FailuresKeepTheEarlierItems) {
    run({fixture("sfltool-dumpbtm-embedded.txt"), {}, 0});
    ASSERT_EQ(page->items().size(), 2);
    run({{}, "Cancelled: the admin helper isn't turned on.", -128});
    EXPECT_EQ(page->error(), "Cancelled or failed: Cancelled: the admin helper isn't turned on.");
    EXPECT_EQ(label("backgroundItems.error")->text(), *page->error());
    EXPECT_EQ(page->items().size(), 2);
    run({"sh: 1: /usr/bin/sfltool: not found\n", {}, 127});
    EXPECT_EQ(page->error(), "Cancelled or failed: sh: 1: /usr/bin/sfltool: not found\n");
    run({"sfltool: nothing\n", {}, 0});
    EXPECT_EQ(page->error(), "No items found in the sfltool output.");
    EXPECT_TRUE(page->items().isEmpty());
    EXPECT_EQ(output()->text(), "");
}

TEST_F(BackgroundItemsPageTest, AUserWithoutRecordsIsTold) {
    page->setUserIDForTesting(777);
    run({fixture("sfltool-dumpbtm-system.txt"), {}, 0});
    EXPECT_EQ(page->note(), "No records for your user (UID 777); showing all users.");
    EXPECT_TRUE(label("backgroundItems.note")->isVisibleTo(page.get()));
    EXPECT_EQ(page->items().size(), 3);
    EXPECT_FALSE(page->error());
}
