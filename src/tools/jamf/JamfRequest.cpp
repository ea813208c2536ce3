#include "JamfRequest.h"

#include <QJsonDocument>

namespace JamfRequest {

std::optional<QJsonObject> Outcome::object() const {
    if (!reply)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(reply->body);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

QCoro::Task<Outcome> send(std::shared_ptr<JamfProClient> client, QString method,
                          std::function<QString()> path, std::optional<QJsonObject> body) {
    Outcome outcome;
    try {
        QCoro::Task<JamfProClient::Reply> request = client->send(method, path(), std::move(body));
        outcome.reply = co_await std::move(request);
    } catch (const UserFacingError& error) {
        outcome.failure = error.message();
    }
    co_return outcome;
}

QString refusal(const JamfProClient& client, const JamfProClient::Reply& reply) {
    QString text = client.masked(reply.body);
    if (text.isEmpty())
        text = QString::fromUtf8(reply.body);
    return QStringLiteral("HTTP ") + QString::number(reply.status) + QLatin1Char(' ') + text.left(200);
}

} // namespace JamfRequest
