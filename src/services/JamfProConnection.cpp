#include "JamfProConnection.h"

#include <QUuid>

QJsonObject JamfProConnection::toJSON() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("serverURL"), serverURL},
            {QStringLiteral("clientID"), clientID}};
}

std::optional<JamfProConnection> JamfProConnection::fromJSON(const QJsonObject& object) {
    const QJsonValue id = object.value(QLatin1String("id"));
    const QJsonValue name = object.value(QLatin1String("name"));
    const QJsonValue server = object.value(QLatin1String("serverURL"));
    const QJsonValue client = object.value(QLatin1String("clientID"));
    if (!id.isString() || !name.isString() || !server.isString() || !client.isString())
        return std::nullopt;
    const QString idText = id.toString();
    const QUuid uuid = QUuid::fromString(idText);
    if (idText.size() != 36 || uuid.isNull())
        return std::nullopt;
    return JamfProConnection{uuid.toString(QUuid::WithoutBraces).toUpper(), name.toString(),
                             server.toString(), client.toString()};
}
