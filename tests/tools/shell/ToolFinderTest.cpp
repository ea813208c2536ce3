#include "tools/shell/ToolFinder.h"

#include "ShellPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

using Tools = QList<Tool>;

Tools firstOf(const Tools& tools, qsizetype n) {
    return tools.mid(0, n);
}

TEST(ToolFinderTest, EmptyQueryListsFavouritesThenTheRestOnce) {
    const Tools favorites{Tool::logCollector, Tool::psso};
    for (const QString& query : {QString(), QStringLiteral("   "), QStringLiteral(" \t ")}) {
        const Tools results = ToolFinder::results(query, favorites);
        ASSERT_EQ(results.size(), 25);
        EXPECT_EQ(firstOf(results, 4),
                  (Tools{Tool::logCollector, Tool::psso, Tool::showMeYourID, Tool::backgroundItems}));
        EXPECT_EQ(QSet<Tool>(results.begin(), results.end()).size(), 25);
    }
    EXPECT_EQ(ToolFinder::results(QStringLiteral(" "), {}), Tool::allCases());
}

TEST(ToolFinderTest, RanksEqualTitlesThenTitlesThenOtherTexts) {
    const struct {
        const char* query;
        Tools first;     // the leading results, in order
        qsizetype count; // -1: not checked
    } cases[] = {
        // Title "Users" first, then every other tool whose texts say "users".
        {"Users", {Tool::users}, -1},
        {"users", {Tool::users}, -1},
        // Titles containing the query, in catalogue order, before the group's tools.
        {"profile",
         {Tool::profileViewer, Tool::profileToBlueprint, Tool::showMeYourID, Tool::backgroundItems,
          Tool::notifications, Tool::payloadBuilder},
         -1},
        {"jamf", {Tool::jamfConnections, Tool::jamfConnect, Tool::jamfProtect}, -1},
        // The short label counts: "Bkgd Items" is in no other text.
        {"bkgd", {Tool::backgroundItems}, 1},
        // Only stop words and short words, found in no text as a whole.
        {"the and zz", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const Tools results = ToolFinder::results(QString::fromUtf8(c.query), {Tool::resets});
        EXPECT_EQ(firstOf(results, c.first.size()), c.first);
        if (c.count >= 0) {
            EXPECT_EQ(results.size(), c.count);
        }
    }
    const Tools jamf = ToolFinder::results(QStringLiteral("jamf"), {});
    for (Tool tool : Tool::tools(ToolGroup::jamf))
        EXPECT_TRUE(jamf.contains(tool)) << tool.rawValue().toStdString();
}

TEST(ToolFinderTest, CurlyApostrophesAndCaseAreTheSameAsPlainOnes) {
    const QString plain = QStringLiteral("can't sign in");
    EXPECT_EQ(ToolFinder::results(QString(plain).replace(u'\'', QChar(0x2019)), {}),
              ToolFinder::results(plain, {}));
    EXPECT_EQ(ToolFinder::results(QString(plain).replace(u'\'', QChar(0x2018)), {}),
              ToolFinder::results(plain, {}));
    EXPECT_EQ(ToolFinder::results(QStringLiteral("KERBEROS"), {}),
              ToolFinder::results(QStringLiteral("kerberos"), {}));
    EXPECT_FALSE(ToolFinder::results(plain, {}).isEmpty());
}

TEST(ToolFinderTest, WordSearchCountsWordsAndKeepsCatalogueOrderOnTies) {
    // No text holds the whole phrase, so each word counts.
    const Tools results = ToolFinder::results(QStringLiteral("kerberos firewall"), {});
    ASSERT_FALSE(results.isEmpty());
    for (Tool tool : results) {
        const QString text = ToolFinder::normalise(ToolFinder::text(tool));
        EXPECT_TRUE(text.contains(QLatin1String("kerberos")) || text.contains(QLatin1String("firewall")));
    }
    // Two words beat one, whatever the catalogue order; ties stay in catalogue order.
    const Tools both = ToolFinder::byWords(QStringLiteral("tickets/kerberos"));
    EXPECT_EQ(both.first(), Tool::tickets);
    const Tools repeated = ToolFinder::byWords(QStringLiteral("wi-fi logs"));
    ASSERT_GE(repeated.size(), 2);
    EXPECT_EQ(repeated.first(), Tool::wifiRoamTest);
    // Words match inside longer words: "log" finds "logs" and "login".
    const Tools log = ToolFinder::byWords(QStringLiteral("log xyzzy"));
    EXPECT_TRUE(log.contains(Tool::logCollector));
    EXPECT_TRUE(log.contains(Tool::jamfConnect));
    // Stop words and words under three characters count for nothing.
    EXPECT_EQ(ToolFinder::byWords(QStringLiteral("why does this mac not ok")), Tools());
}

TEST(ToolFinderTest, SearchTextJoinsTheFiveTexts) {
    EXPECT_EQ(ToolFinder::text(Tool::users),
              QStringLiteral(
                  "Users Add, delete and reset local accounts, admin rights and Secure Tokens. FileVault "
                  "and Users Users You need to add, remove or fix a local account, or give someone a "
                  "Secure Token."));
    EXPECT_EQ(ToolFinder::stopWords().size(), 25);
    EXPECT_TRUE(ToolFinder::stopWords().contains(QStringLiteral("users'")));
}

} // namespace
