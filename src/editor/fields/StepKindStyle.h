#pragma once

#include "model/StepKind.h"

#include <QString>

#include <optional>

// How each kind of checklist step is presented: its title, colour, fallback
// icon and one-sentence description, shared by the sidebar's step rows, the
// "New step by kind" pills and the step editor's header. No kind (a step
// whose "kind" is missing or unknown) has its own entry.
struct StepKindStyle {
    QString title;
    QString colorHex;
    QString fallbackIcon;
    QString description;

    static const StepKindStyle& of(std::optional<StepKind> kind);
};
