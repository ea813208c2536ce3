#include "ToolPick.h"

#include "Tool.h"

GenerationSchema ToolPick::schema() {
    QStringList ids;
    for (Tool tool : Tool::allCases())
        ids.append(tool.rawValue());
    GenerationSchema schema;
    schema.name = QStringLiteral("ToolPick");
    schema.properties = {
        {QStringLiteral("id"), QStringLiteral("The tool's id from the list"), QStringLiteral("string"),
         std::nullopt, ids},
        {QStringLiteral("reason"),
         QStringLiteral("Why this tool fits, in one short sentence"),
         QStringLiteral("string"),
         std::nullopt,
         {}},
    };
    return schema;
}

std::optional<ToolPick> ToolPick::fromContent(const QJsonObject& content) {
    const QJsonValue id = content.value(QLatin1StringView("id"));
    const QJsonValue reason = content.value(QLatin1StringView("reason"));
    if (!id.isString() || !reason.isString())
        return std::nullopt;
    return ToolPick{id.toString(), reason.toString()};
}

QJsonObject ToolPick::content() const {
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("reason"), reason}};
}
