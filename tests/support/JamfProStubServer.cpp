#include "JamfProStubServer.h"

#include <QJsonDocument>
#include <QSet>

namespace {
QByteArray toJSON(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

StubResponse unauthorised() {
    return StubResponse::json(R"({"httpStatus":401,"errors":[]})", 401);
}

// The single file part of a multipart/form-data body.
bool parseUpload(const StubRequest& request, QString& fileName, QByteArray& mime, QByteArray& bytes) {
    const QByteArray type = request.header("content-type");
    const qsizetype b = type.indexOf("boundary=");
    if (b < 0)
        return false;
    const QByteArray boundary = "--" + type.mid(b + 9);
    const QByteArray& body = request.body;
    if (!body.startsWith(boundary + "\r\n"))
        return false;
    const qsizetype headersEnd = body.indexOf("\r\n\r\n");
    const QByteArray tail = "\r\n" + boundary + "--\r\n";
    if (headersEnd < 0 || !body.endsWith(tail))
        return false;
    const QByteArray partHeaders = body.mid(boundary.size() + 2, headersEnd - boundary.size() - 2);
    const qsizetype fn = partHeaders.indexOf("filename=\"");
    if (fn < 0)
        return false;
    const qsizetype fnEnd = partHeaders.indexOf('"', fn + 10);
    fileName = QString::fromUtf8(partHeaders.mid(fn + 10, fnEnd - fn - 10));
    const qsizetype ct = partHeaders.indexOf("Content-Type: ");
    mime = ct < 0 ? QByteArray() : partHeaders.mid(ct + 14).split('\r').value(0);
    bytes = body.mid(headersEnd + 4, body.size() - headersEnd - 4 - tail.size());
    return true;
}
} // namespace

JamfProStubServer::JamfProStubServer(QString id, QString secret, QObject* parent)
    : StubHttpServer(parent), clientID(std::move(id)), clientSecret(std::move(secret)) {
    route("POST", "/api/v1/oauth/token", [this](const StubRequest& r) {
        if (r.formField(QStringLiteral("client_id")) != clientID ||
            r.formField(QStringLiteral("client_secret")) != clientSecret ||
            r.formField(QStringLiteral("grant_type")) != QLatin1String("client_credentials"))
            return StubResponse::json(R"({"error":"invalid_client"})", 401);
        lastToken = QStringLiteral("token-%1").arg(++tokensIssued);
        m_issued.insert(lastToken.toUtf8());
        QJsonObject reply{{"access_token", lastToken}, {"token_type", "Bearer"}};
        if (!tokenLifetime.isUndefined())
            reply.insert("expires_in", tokenLifetime);
        return StubResponse::json(toJSON(reply));
    });

    for (const char* list : {"departments", "buildings", "app-installers/titles"}) {
        const QString name = QString::fromLatin1(list);
        route("GET", "/api/v1/" + QByteArray(list), [this, name](const StubRequest& r) {
            if (!authorised(r))
                return unauthorised();
            const QJsonArray all = lists.value(name);
            const int page = r.queryItem(QStringLiteral("page")).toInt();
            const int size = r.queryItem(QStringLiteral("page-size")).toInt();
            QJsonArray results;
            for (qsizetype i = qsizetype(page) * size; i < all.size() && i < qsizetype(page + 1) * size; ++i)
                results.append(all.at(i));
            QJsonObject reply{{"results", results}};
            reply.insert("totalCount", totalCountOverride ? *totalCountOverride : QJsonValue(all.size()));
            return StubResponse::json(toJSON(reply));
        });
    }

    route("GET", "/JSSResource/policies", [this](const StubRequest& r) {
        if (!authorised(r))
            return unauthorised();
        return StubResponse::json(toJSON({{"policies", policies}}));
    });
    routePrefix("GET", "/JSSResource/policies/id/", [this](const StubRequest& r) {
        if (!authorised(r))
            return unauthorised();
        QByteArray rest = r.path().mid(qsizetype(strlen("/JSSResource/policies/id/")));
        if (!rest.endsWith("/subset/General"))
            return StubResponse::text("no such subset", 404);
        rest.chop(qsizetype(strlen("/subset/General")));
        const QString id = QUrl::fromPercentEncoding(rest);
        if (!policyGeneral.contains(id))
            return StubResponse::text("The server has not found anything matching the request URI", 404);
        return StubResponse::json(toJSON({{"policy", QJsonObject{{"general", policyGeneral.value(id)}}}}));
    });

    route("POST", "/api/v1/icon", [this](const StubRequest& r) {
        if (!authorised(r))
            return unauthorised();
        Icon icon;
        if (!parseUpload(r, icon.name, icon.mime, icon.bytes))
            return StubResponse::json(R"({"httpStatus":400})", 400);
        const int id = nextIconID++;
        icons.insert(id, icon);
        return StubResponse::json(toJSON({{"id", id}, {"url", iconURL(id)}}), 201);
    });
    routePrefix("GET", "/api/v1/icon/", [this](const StubRequest& r) {
        if (!authorised(r))
            return unauthorised();
        bool ok = false;
        const int id = r.path().mid(qsizetype(strlen("/api/v1/icon/"))).toInt(&ok);
        if (!ok || !icons.contains(id))
            return StubResponse::json(R"({"httpStatus":404})", 404);
        return StubResponse::json(toJSON({{"id", id}, {"name", icons.value(id).name}, {"url", iconURL(id)}}));
    });
    routePrefix("GET", "/icon-files/", [this](const StubRequest& r) {
        const int id = r.path().split('/').value(2).toInt();
        if (!icons.contains(id))
            return StubResponse::text({}, 404);
        StubResponse response;
        response.body = icons.value(id).bytes;
        response.headers.append({"Content-Type", icons.value(id).mime});
        return response;
    });
}

QString JamfProStubServer::iconURL(int id) const {
    return baseURL() + QStringLiteral("/icon-files/%1/%2")
                           .arg(id)
                           .arg(QString::fromUtf8(QUrl::toPercentEncoding(icons.value(id).name)));
}

bool JamfProStubServer::authorised(const StubRequest& request) const {
    const QByteArray auth = request.header("authorization");
    return auth.startsWith("Bearer ") && m_issued.contains(auth.mid(7));
}
