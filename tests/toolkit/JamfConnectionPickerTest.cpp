/*
 * Checks the text a connection picker shows for a connection, that its host agrees with the one
 * requests reach, and that the picker and the store's active connection follow each other. The
 * first two tests call static functions on plain records. The last builds a store over a temporary
 * defaults file and an in-memory vault, then plays the user's choice by emitting the picker's
 * activated signal.
 */
#include "toolkit/JamfConnectionPicker.h"

#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "support/InMemoryVault.h"
#include "support/ServerAddresses.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

JamfProConnection connection(const QString& id, const QString& name, const QString& url) {
    JamfProConnection c;
    c.id = id;
    c.name = name;
    c.serverURL = url;
    return c;
}

const QString idA = QStringLiteral("AAAAAAAA-0000-4000-8000-000000000001");
const QString idB = QStringLiteral("BBBBBBBB-0000-4000-8000-000000000002");

TEST(JamfConnectionPicker, EntryTexts) {
    struct Case {
        const char* name;
        const char* url;
        const char* text;
    };
    for (const Case& c : {Case{"Production", "prod.example.com/", "Production  (prod.example.com)"},
                          Case{"", "https://acme.jamfcloud.com/JSSResource/x", "acme.jamfcloud.com"},
                          Case{"", "   ", "No server URL"}, Case{"Lab", "   ", "Lab  (No server URL)"}})
        EXPECT_EQ(JamfConnectionPicker::entryText(connection(idA, c.name, c.url)), QString::fromUtf8(c.text))
            << c.url;
}

TEST(JamfConnectionPicker, TheHostIsTheOneTheRequestsReach) {
    for (const ServerAddress& a : serverAddresses()) {
        SCOPED_TRACE(a.text);
        // An address with no expected host falls back to its normalized text.
        EXPECT_EQ(JamfConnectionPicker::host(connection(idA, "Lab", a.typed())),
                  a.expected().value_or(JamfProClient::normalize(a.typed())));
    }
}

TEST(JamfConnectionPicker, FollowsAndSwitchesTheActiveConnection) {
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.plist")));
    InMemoryVault vault;
    JamfProConnections store(defaults, std::nullopt, vault, JamfProClient::sharedSession());
    JamfConnectionPicker picker(store);
    ASSERT_EQ(picker.count(), 1);
    EXPECT_EQ(picker.currentText(), QStringLiteral("No connections"));
    // The placeholder counts as a row, so it can be activated; doing so must not make a connection
    // active.
    emit picker.activated(0);
    EXPECT_FALSE(store.activeID().has_value());

    store.add(connection(idA, QStringLiteral("Production"), QStringLiteral("prod.example.com")));
    store.add(connection(idB, QString(), QStringLiteral("lab.example.com")));
    ASSERT_EQ(picker.count(), 2);
    EXPECT_EQ(picker.currentText(), QStringLiteral("Production  (prod.example.com)"));
    picker.setCurrentIndex(1);
    // Qt keeps activated for a choice by the user, so setting the index alone would not tell the
    // store.
    emit picker.activated(1);
    EXPECT_EQ(store.activeID(), idB);
    store.setActiveID(QStringLiteral("CCCCCCCC-0000-4000-8000-000000000003"));
    EXPECT_EQ(picker.currentIndex(), -1) << "an unknown active id selects nothing";
    store.setActiveID(idA);
    EXPECT_EQ(picker.currentText(), QStringLiteral("Production  (prod.example.com)"));
}

} // namespace
