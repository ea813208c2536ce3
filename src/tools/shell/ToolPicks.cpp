#include "ToolPicks.h"

#include <QJsonArray>

GenerationSchema ToolPicks::schema() {
    GenerationSchema schema;
    schema.name = QStringLiteral("ToolPicks");
    schema.description = QStringLiteral("Tools from the Tessellon that fit the technician's problem");
    schema.properties = {
        {QStringLiteral("picks"),
         QStringLiteral("One to three tools, best first"),
         QStringLiteral("[ToolPick]"),
         std::pair{1, 3},
         {}},
    };
    schema.definitions.push_back(ToolPick::schema());
    return schema;
}

std::optional<ToolPicks> ToolPicks::fromContent(const QJsonObject& content) {
    const QJsonValue picks = content.value(QLatin1StringView("picks"));
    if (!picks.isArray())
        return std::nullopt;
    ToolPicks result;
    for (const QJsonValue& value : picks.toArray()) {
        const std::optional<ToolPick> pick =
            value.isObject() ? ToolPick::fromContent(value.toObject()) : std::nullopt;
        if (!pick)
            return std::nullopt;
        result.picks.append(*pick);
    }
    return result;
}

QJsonObject ToolPicks::content() const {
    QJsonArray array;
    for (const ToolPick& pick : picks)
        array.append(pick.content());
    return QJsonObject{{QStringLiteral("picks"), array}};
}
