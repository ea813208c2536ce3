/*
 * Sets up blueprint page tests with a Platform connection whose requests a stub server answers,
 * and with file panels that return prepared paths. The connection takes its client details from
 * the server itself, while the defaults live in a temporary folder and the vault in memory. The
 * profile routes read the fixture's members when a request arrives, so a test can fill or change
 * them after SetUp and steer the next answer.
 */
#pragma once

#include "BlueprintTestSupport.h"

#include "platform/UserDefaults.h"
#include "services/JamfProClient.h"
#include "services/KeychainStore.h"
#include "services/PlatformConnection.h"
#include "support/InMemoryVault.h"
#include "support/ModelPrinters.h"
#include "support/PageTestKit.h"
#include "toolkit/FilePanels.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace blueprinttest {

// A file panel that answers with the paths it was given, and records that it was asked.
class CannedPanels : public FilePanels {
public:
    // None, the starting value, stands for a cancelled panel.
    std::optional<QStringList> answer;
    int opened = 0;
    std::optional<QStringList> open(QWidget*, const OpenRequest&) override {
        ++opened;
        return answer;
    }
    std::optional<QString> save(QWidget*, const SaveRequest&) override { return std::nullopt; }
};

// The extra text is XML for further keys and goes inside the dictionary. Nothing is escaped, so
// pass text that is already fit for XML.
inline QString payloadDict(const QString& type, const QString& extra = {}) {
    return QStringLiteral("<dict><key>PayloadType</key><string>") + type + QStringLiteral("</string>") +
           extra + QStringLiteral("</dict>");
}

// The size element is counted from the entries, so the two always agree. Ids and names go in
// unescaped.
inline QByteArray profileList(const QList<QPair<QString, QString>>& entries) {
    QString xml = QStringLiteral("<os_x_configuration_profiles><size>") + QString::number(entries.size()) +
                  QStringLiteral("</size>");
    for (const auto& [id, name] : entries)
        xml += QStringLiteral("<os_x_configuration_profile><id>") + id + QStringLiteral("</id><name>") +
               name + QStringLiteral("</name></os_x_configuration_profile>");
    return (xml + QStringLiteral("</os_x_configuration_profiles>")).toUtf8();
}

// Without a member count the key is left out altogether, which is a different case from a count of
// 0.
inline QJsonObject group(const QString& id, const QString& name, std::optional<int> members,
                         const QString& type = QStringLiteral("COMPUTER")) {
    QJsonObject g{{"id", id}, {"name", name}, {"deviceType", type}};
    if (members)
        g.insert("memberCount", *members);
    return g;
}

// A Platform connection to the stand-in server, with a Classic gateway whose
// profile list and details the test fills.
class BlueprintPageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The secret goes into the vault and the two ids through the connection; a test that wants
        // an incomplete connection can remove one of them.
        vault.items.insert(KeychainStore::platformAccount, server.clientSecret);
        connection.setClientID(server.clientID);
        connection.setEnvironmentID(server.environmentID);
        server.route("GET", "/proclassic/osxconfigurationprofiles", [this](const StubRequest&) {
            if (listStatus != 200)
                return StubResponse::text("list refused", listStatus);
            return StubResponse::text(profileList(entries), 200);
        });
        server.routePrefix("GET", "/proclassic/osxconfigurationprofiles/id/", [this](const StubRequest& r) {
            // The id is what follows the last slash, so a path ending in "/id/12" looks up "12".
            // An id missing from details is answered with 404.
            const QString id = QString::fromUtf8(r.path().mid(r.path().lastIndexOf('/') + 1));
            if (!details.contains(id))
                return StubResponse::text("no such profile", 404);
            StubResponse response = StubResponse::text(details.value(id), 200);
            // An id with no entry gives 0, so only the chosen reads are held back.
            response.delayMs = readDelayMs.value(id);
            return response;
        });
    }

    QList<StubRequest> requests(const QByteArray& method, const QByteArray& prefix) const {
        QList<StubRequest> found;
        for (const StubRequest& r : server.requests())
            if (r.method == method && r.path().startsWith(prefix))
                found << r;
        return found;
    }

    // Blueprints are created as the stand-in does, answered `ms` later, so a test
    // can act while a create is under way.
    void delayCreates(int ms) {
        // The blueprint is recorded when the request is handled and only the answer waits, so the
        // server already holds it while the page is still creating.
        server.route("POST", "/blueprints/v1/blueprints", [this, ms](const StubRequest& r) {
            const QString id = "bp-" + QString::number(server.nextBlueprint++);
            server.blueprints.insert(id, QJsonDocument::fromJson(r.body).object());
            StubResponse answer = StubResponse::json(QJsonDocument(QJsonObject{{"id", id}}).toJson(), 201);
            answer.delayMs = ms;
            return answer;
        });
    }

    // A failed lookup is recorded but doesn't end the test, because a fatal assertion can't be
    // used in a function that returns a value. Callers may get null.
    template <typename T> T* find(const QWidget& root, const QString& name) const {
        T* widget = root.findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << qPrintable(name);
        return widget;
    }

    // A disabled button ignores click without a word, so that state is checked first. A failure
    // here leaves this helper only; the test carries on.
    static void click(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << qPrintable(button->text());
        button->click();
    }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath("defaults.plist")};
    InMemoryVault vault;
    PlatformStubServer server;
    // Built from defaults, vault and server, so these must stay declared above it.
    PlatformConnection connection{defaults, vault, JamfProClient::sharedSession(), nullptr, server.baseURL()};
    CannedPanels panels;
    QList<QPair<QString, QString>> entries;
    QMap<QString, QByteArray> details;
    QMap<QString, int> readDelayMs;
    int listStatus = 200;
};

} // namespace blueprinttest
