/*
 * Reads one search record into a ComputerHit, accepting text members only; a number or null counts
 * as missing.
 */
#include "ComputerHit.h"

namespace {

std::optional<QString> text(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

std::optional<ComputerHit> ComputerHit::fromRecord(const QJsonObject& record) {
    // The identifier is the one required member, since later requests are built from it.
    const std::optional<QString> id = text(record, "id");
    if (!id)
        return std::nullopt;
    const QJsonObject general = record.value(QLatin1String("general")).toObject();
    const QJsonObject hardware = record.value(QLatin1String("hardware")).toObject();
    // The values are matched to the struct's fields by position, so both orders must change
    // together.
    return ComputerHit{*id,
                       text(general, "name").value_or(QStringLiteral("(no name)")),
                       text(hardware, "serialNumber").value_or(QString()),
                       text(hardware, "model").value_or(QString()),
                       text(general, "lastContact"),
                       text(general, "managementId").value_or(QString())};
}
