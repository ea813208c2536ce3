#include "PlatformStubServer.h"

#include <QJsonDocument>
#include <QUrl>

namespace {
QByteArray toJSON(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
const QByteArray blueprintsPath = "/blueprints/v1/blueprints";
} // namespace

PlatformStubServer::PlatformStubServer(QObject* parent) : StubHttpServer(parent) {
    route("POST", "/auth/token", [this](const StubRequest& r) {
        if (r.formField(QStringLiteral("client_id")) != clientID ||
            r.formField(QStringLiteral("client_secret")) != clientSecret ||
            r.formField(QStringLiteral("grant_type")) != QLatin1String("client_credentials"))
            return StubResponse::json(R"({"error":"invalid_client"})", 401);
        const QString token = QStringLiteral("platform-token-%1").arg(++tokensIssued);
        m_issued.insert(token.toUtf8());
        QJsonObject reply{{"access_token", token}};
        if (!tokenLifetime.isUndefined())
            reply.insert("expires_in", tokenLifetime);
        return StubResponse::json(toJSON(reply));
    });
    route("GET", "/device-groups/v1/device-groups", [this](const StubRequest& r) {
        if (!authorised(r))
            return StubResponse::json("{}", 401);
        // Pages as the API does: "page" from 0, "page-size" 100 unless given.
        const int page = r.queryItem(QStringLiteral("page")).toInt();
        const QString sizeText = r.queryItem(QStringLiteral("page-size"));
        const int size = sizeText.isEmpty() ? 100 : sizeText.toInt();
        QJsonArray results;
        for (qsizetype i = qsizetype(page) * size; i < deviceGroups.size() && i < qsizetype(page + 1) * size;
             ++i)
            results.append(deviceGroups.at(i));
        return StubResponse::json(toJSON({{"totalCount", deviceGroups.size()}, {"results", results}}));
    });
    route("POST", blueprintsPath, [this](const StubRequest& r) {
        if (!authorised(r))
            return StubResponse::json("{}", 401);
        const QString id = QStringLiteral("bp-%1").arg(nextBlueprint++);
        blueprints.insert(id, QJsonDocument::fromJson(r.body).object());
        return StubResponse::json(toJSON({{"id", id}, {"href", "/blueprints/v1/blueprints/" + id}}), 201);
    });
    for (const QByteArray& method : {QByteArrayLiteral("POST"), QByteArrayLiteral("DELETE")}) {
        routePrefix(method, blueprintsPath + '/', [this, method](const StubRequest& r) {
            if (!authorised(r))
                return StubResponse::json("{}", 401);
            QByteArray rest = r.path().mid(blueprintsPath.size() + 1);
            const bool deploy = method == "POST" && rest.endsWith("/deploy");
            if (deploy)
                rest.chop(7);
            const QString id = QUrl::fromPercentEncoding(rest);
            if (!blueprints.contains(id) || (method == "POST" && !deploy))
                return StubResponse::json(R"({"error":"not found"})", 404);
            if (deploy) {
                deployed.insert(id);
                return StubResponse::json("{}", 202);
            }
            blueprints.remove(id);
            return StubResponse::text({}, 204);
        });
    }
}

bool PlatformStubServer::authorised(const StubRequest& request) const {
    const QByteArray auth = request.header("authorization");
    return auth.startsWith("Bearer ") && m_issued.contains(auth.mid(7)) &&
           request.header("x-environment-id") == environmentID.toUtf8();
}
