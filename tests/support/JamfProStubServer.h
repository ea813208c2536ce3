#pragma once

#include "support/StubHttpServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QSet>

#include <optional>

// A stand-in Jamf Pro server: the OAuth token endpoint, the paged lists, the
// Classic API policies and the icon endpoints, backed by the public data below.
// Every authorised route answers 401 unless the request carries a token this
// server issued. Tests change the data, or replace any route with route().
class JamfProStubServer : public StubHttpServer {
    Q_OBJECT
public:
    explicit JamfProStubServer(QString clientID = QStringLiteral("client-id"),
                               QString clientSecret = QStringLiteral("s3cret+/ value"),
                               QObject* parent = nullptr);

    QString clientID;
    QString clientSecret;
    // "expires_in" of every token reply; an undefined value leaves the member out.
    QJsonValue tokenLifetime = 3600;
    int tokensIssued = 0;
    QString lastToken;

    // Entries of the paged lists of "/api/v1/…": "departments", "buildings",
    // "app-installers/titles". The reply's "totalCount" is the list's size unless
    // totalCountOverride gives one.
    QMap<QString, QJsonArray> lists;
    std::optional<QJsonValue> totalCountOverride;

    // Classic API: "/JSSResource/policies" lists these; the detail of a policy is
    // {"policy": {"general": policyGeneral[id]}} or 404 when the id is unknown.
    QJsonArray policies;
    QMap<QString, QJsonObject> policyGeneral;

    // Icons uploaded with POST /api/v1/icon, or put here by a test.
    struct Icon {
        QString name;
        QByteArray mime;
        QByteArray bytes;
    };
    QMap<int, Icon> icons;
    int nextIconID = 1;
    QString iconURL(int id) const; // where GET returns the icon's bytes (no token needed)

    bool authorised(const StubRequest& request) const;
    QList<StubRequest> tokenRequests() const { return requestsTo("/api/v1/oauth/token"); }

private:
    QSet<QByteArray> m_issued;
};
