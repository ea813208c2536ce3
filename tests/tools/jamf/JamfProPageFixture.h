#pragma once

#include "platform/UserDefaults.h"
#include "services/JamfProConnections.h"
#include "support/FakeCommandRunner.h"
#include "support/InMemoryVault.h"
#include "support/JamfProStubServer.h"
#include "support/PageTestKit.h"

#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A saved connection to a stand-in Jamf Pro server on loopback, its secret in an
// in-memory vault, and a tool context over that store.
class JamfProPageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        connection = {QStringLiteral("11111111-1111-4111-8111-111111111111"), QStringLiteral("Prod"),
                      server.baseURL(), server.clientID};
        vault.items.insert(connection.id, server.clientSecret);
        store.add(connection);
    }

    ToolContext context(const QString& id, const QString& title) {
        tools.runner = &runner;
        tools.connections = &store;
        tools.defaults = &defaults;
        return tools.context(id, title);
    }

    static QByteArray json(const QJsonObject& object) {
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }

    // Answers an authorised request with `response`; refuses one without a token.
    void answer(const QByteArray& method, const QByteArray& path, StubResponse response) {
        server.route(method, path, [this, response](const StubRequest& r) {
            return server.authorised(r) ? response : StubResponse::json("{}", 401);
        });
    }

    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.plist"))};
    InMemoryVault vault;
    JamfProConnections store{defaults, std::nullopt, vault, JamfProClient::sharedSession()};
    JamfProStubServer server;
    JamfProConnection connection;
    FakeCommandRunner runner;
    TestToolContext tools;
};
