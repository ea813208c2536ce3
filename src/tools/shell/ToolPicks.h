#pragma once

#include "ToolPick.h"

#include "platform/GenerationSchema.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The language model's answer: one to three tools, best first.
struct ToolPicks {
    QList<ToolPick> picks;

    static GenerationSchema schema();
    // From the generated object; none when "picks" is no array of picks.
    static std::optional<ToolPicks> fromContent(const QJsonObject& content);
    QJsonObject content() const;

    friend bool operator==(const ToolPicks&, const ToolPicks&) = default;
};
