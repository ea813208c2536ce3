#pragma once

#include "model/ActionKind.h"

#include <QString>

// How each kind of enrollment action is presented: its short title, badge
// colour and fallback icon, shared by the sidebar's rows, the "New action by
// kind" pills and the action editor's header.
struct ActionKindStyle {
    QString title;
    QString colorHex;
    QString fallbackIcon;

    static const ActionKindStyle& of(ActionKind kind);
};
