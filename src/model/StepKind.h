#pragma once

#include "ConfigDict.h"

#include <QList>
#include <QString>

#include <optional>

// The kind of a Setup Checklist step, named by the step's "kind" text. An
// unrecognised kind is no StepKind at all.
enum class StepKind { message, agreement, open, defaultApp, screensharing, dock, wallpaper, script };

QString rawValue(StepKind kind);
std::optional<StepKind> stepKindFromRaw(const QString& raw);
const QList<StepKind>& allStepKinds();

// Only a text "kind" counts; a missing key, another value type or an unknown
// name gives none.
std::optional<StepKind> detectStepKind(const ConfigDict& step);

inline size_t qHash(StepKind k, size_t seed = 0) {
    return ::qHash(rawValue(k), seed);
}
