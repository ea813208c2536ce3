#include "JamfProTestSupport.h"

#include "services/JamfProClient.h"
#include "services/JamfProTokenCheck.h"
#include "support/InMemoryVault.h"
#include "support/JamfProStubServer.h"

#include <gtest/gtest.h>

namespace {

const QString id = QStringLiteral("11111111-1111-4111-8111-111111111111");

// The check against the loopback Jamf Pro: which secret it asks with, what it answers, and
// that a failure is told in words.
TEST(JamfProTokenCheckTest, AsksTheServerWithTheTypedOrTheStoredSecret) {
    struct Case {
        const char* name;
        QString typed;
        std::optional<QString> stored;
        bool connected;
        bool secretMissing;
        QStringList vaultCalls;
        int tokenRequests;
    };
    const QString right = QStringLiteral("s3cret+/ value");
    const QList<Case> cases{
        {"a typed secret wins over the stored one", right, QStringLiteral("wrong"), true, false, {}, 1},
        {"a wrong typed secret fails", QStringLiteral("wrong"), right, false, false, {}, 1},
        {"the stored secret without a typed one", QString(), right, true, false, {"get " + id}, 1},
        {"nothing typed and nothing stored", QString(), std::nullopt, false, true, {"get " + id}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JamfProStubServer server;
        InMemoryVault vault;
        if (c.stored)
            vault.items.insert(id, *c.stored);
        const JamfProTokenCheck::Outcome outcome = await(JamfProTokenCheck::run(
            vault, JamfProClient::sharedSession(), id, server.baseURL(), server.clientID, c.typed));
        EXPECT_EQ(outcome.connected(), c.connected);
        EXPECT_EQ(outcome.secretMissing, c.secretMissing);
        if (!c.connected) {
            EXPECT_FALSE(outcome.failure->trimmed().isEmpty());
        }
        EXPECT_EQ(vault.calls, c.vaultCalls);
        EXPECT_EQ(server.tokenRequests().size(), c.tokenRequests);
        EXPECT_EQ(server.tokensIssued, c.connected ? 1 : 0);
    }
}

TEST(JamfProTokenCheckTest, AKeychainThatCannotBeReadFailsWithItsTextAndAsksNoServer) {
    JamfProStubServer server;
    InMemoryVault vault;
    vault.failGet = KeychainError::locked();
    const JamfProTokenCheck::Outcome outcome = await(JamfProTokenCheck::run(
        vault, JamfProClient::sharedSession(), id, server.baseURL(), server.clientID, QString()));
    EXPECT_EQ(outcome.failure, KeychainError::locked().message());
    EXPECT_FALSE(outcome.secretMissing);
    EXPECT_TRUE(server.tokenRequests().isEmpty());
}

TEST(JamfProTokenCheckTest, AServerThatIsNotThereFailsWithItsText) {
    QString unreachable;
    {
        JamfProStubServer gone;
        unreachable = gone.baseURL();
    }
    InMemoryVault vault;
    const JamfProTokenCheck::Outcome outcome =
        await(JamfProTokenCheck::run(vault, JamfProClient::sharedSession(), id, unreachable,
                                     QStringLiteral("client-id"), QStringLiteral("x")));
    ASSERT_FALSE(outcome.connected());
    EXPECT_FALSE(outcome.failure->trimmed().isEmpty());
}

} // namespace
