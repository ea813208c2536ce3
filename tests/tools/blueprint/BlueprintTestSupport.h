/*
 * Helpers shared by the blueprint tests: they build Classic API answers, connect a client to the
 * stub server and read back what was sent. classicDetail produces what a stub route serves, and
 * sentTypes takes apart the request that a conversion of it leads to.
 */
#pragma once

#include "services/JamfProClient.h"
#include "services/PlatformClient.h"
#include "support/AwaitTask.h"
#include "support/PlatformStubServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace blueprinttest {

// Reads a whole file from the blueprint test data as UTF-8; the name is relative to that folder.
inline QString fixture(const QString& name) {
    QFile file(QStringLiteral(TESSELLON_TEST_DATA) + QStringLiteral("/blueprint/") + name);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Credentials and address are taken from the stub, so the server must exist before the client is
// made.
inline std::shared_ptr<PlatformClient> clientFor(const PlatformStubServer& server) {
    return PlatformClient::create("us", server.clientID, server.environmentID, server.clientSecret,
                                  JamfProClient::sharedSession(), server.baseURL());
}

// A Classic API profile detail whose payloads property list holds the given
// payload dictionaries (plist XML, unescaped).
inline QByteArray classicDetail(const QString& name, const QString& payloadDicts, const QString& scope = {}) {
    QString plist = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                                   "<key>PayloadContent</key><array>") +
                    payloadDicts + QStringLiteral("</array></dict></plist>");
    // The ampersand goes first. If "<" were replaced before it, the "&" of the new "&lt;" would be
    // escaped again and give "&amp;lt;".
    plist.replace(QLatin1String("&"), QLatin1String("&amp;"));
    plist.replace(QLatin1String("<"), QLatin1String("&lt;"));
    plist.replace(QLatin1String(">"), QLatin1String("&gt;"));
    // Name and scope are inserted as they are, so callers pass text that is already valid XML.
    return (QStringLiteral("<os_x_configuration_profile><general><name>") + name +
            QStringLiteral("</name><payloads>") + plist + QStringLiteral("</payloads></general><scope>") +
            scope + QStringLiteral("</scope></os_x_configuration_profile>"))
        .toUtf8();
}

// The payload types of the one component a blueprint request sent.
inline QStringList sentTypes(const StubRequest& request) {
    QStringList types;
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // Looks at the first component of the first step and no further, so the request must have one.
    const QJsonArray content = body["steps"]
                                   .toArray()[0]
                                   .toObject()["components"]
                                   .toArray()[0]
                                   .toObject()["configuration"]
                                   .toObject()["payloadContent"]
                                   .toArray();
    for (const QJsonValue& p : content)
        types << p.toObject()["payloadType"].toString();
    return types;
}

} // namespace blueprinttest
