#include "JamfSecrets.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace JamfSecrets {

namespace {

QString text(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

} // namespace

QList<LapsAccount> accounts(const QJsonObject& answer) {
    QList<LapsAccount> out;
    for (const QJsonValue& value : answer.value(QLatin1String("results")).toArray()) {
        const QJsonObject object = value.toObject();
        const QString username = text(object, "username");
        if (username.isEmpty())
            continue;
        out.append({username, text(object, "guid"), text(object, "userSource")});
    }
    return out;
}

std::optional<FileVaultKey> fileVault(const QJsonObject& answer) {
    const QString key = text(answer, "personalRecoveryKey");
    if (key.isEmpty())
        return std::nullopt;
    const QJsonObject details = answer.value(QLatin1String("bootPartitionEncryptionDetails")).toObject();
    return FileVaultKey{key, text(details, "partitionFileVault2State"),
                        text(answer, "individualRecoveryKeyValidityStatus")};
}

bool noPasswordStored(int status, const QByteArray& body) {
    if (status == 404)
        return true;
    if (status != 400)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return false;
    for (const QJsonValue& error : document.object().value(QLatin1String("errors")).toArray()) {
        const QJsonValue code = error.toObject().value(QLatin1String("code"));
        if (code.isString() && code.toString() == QLatin1String("NOT_FOUND"))
            return true;
    }
    return false;
}

bool describesRecord(const QByteArray& body) {
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonValue errors = document.object().value(QLatin1String("errors"));
    return document.isObject() && errors.isArray() && !errors.toArray().isEmpty();
}

QString explain(int status, const QString& privilege) {
    if (status == 401 || status == 403)
        return QStringLiteral("Your Jamf Pro API client doesn't have the \u201C") + privilege +
               QStringLiteral("\u201D privilege. Add it to the client's API role.");
    if (status == 404)
        return QStringLiteral("Jamf Pro has nothing stored for this computer.");
    return QStringLiteral("Jamf Pro answered HTTP ") + QString::number(status) + QLatin1Char('.');
}

QString sourceLabel(const QString& source) {
    if (source == QLatin1String("MDM"))
        return QStringLiteral("Managed admin (set up by enrollment)");
    if (source == QLatin1String("JMF"))
        return QStringLiteral("Jamf management account");
    return source;
}

} // namespace JamfSecrets
