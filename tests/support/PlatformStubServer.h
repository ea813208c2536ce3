#pragma once

#include "support/StubHttpServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QSet>

// A stand-in Jamf Platform API: token, device groups and blueprints (create,
// deploy, delete). Authorised routes answer 401 unless the request carries a
// token this server issued and the expected "X-Environment-Id".
class PlatformStubServer : public StubHttpServer {
    Q_OBJECT
public:
    explicit PlatformStubServer(QObject* parent = nullptr);

    QString clientID = QStringLiteral("platform-client");
    QString clientSecret = QStringLiteral("platform+secret/ x");
    QString environmentID = QStringLiteral("env-1");
    QJsonValue tokenLifetime = 900; // an undefined value leaves "expires_in" out
    int tokensIssued = 0;

    QJsonArray deviceGroups;               // the device-group list, served in pages
    QMap<QString, QJsonObject> blueprints; // by identifier
    QSet<QString> deployed;
    int nextBlueprint = 1;

    bool authorised(const StubRequest& request) const;
    QList<StubRequest> tokenRequests() const { return requestsTo("/auth/token"); }

private:
    QSet<QByteArray> m_issued;
};
