#pragma once

#include <QString>

// A tool's short status, shown as a pill on its tile and quick card: the words
// as they are, and how they are coloured.
struct ToolBadge {
    enum class Tone { ok, warn, bad, info };

    QString text;
    Tone tone = Tone::info;

    friend bool operator==(const ToolBadge&, const ToolBadge&) = default;
};
