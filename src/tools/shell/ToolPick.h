#pragma once

#include "platform/GenerationSchema.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One tool the language model picked, by identifier, with its reason.
struct ToolPick {
    QString id;
    QString reason;

    // No description of its own; `id` is bound to the 25 tool identifiers.
    static GenerationSchema schema();
    // From the generated object; none unless both properties are texts.
    static std::optional<ToolPick> fromContent(const QJsonObject& content);
    QJsonObject content() const;

    friend bool operator==(const ToolPick&, const ToolPick&) = default;
};
