#pragma once

// Readable gtest output for the tools window's values; include it (it brings
// the model printers too) in every test source here that compares them.
#include "tools/shell/Tool.h"
#include "tools/shell/ToolBadge.h"
#include "tools/shell/ToolGroup.h"

#include "../../support/ModelPrinters.h"

#include <ostream>

inline void PrintTo(Tool tool, std::ostream* os) {
    *os << tool.rawValue().toStdString();
}
inline void PrintTo(ToolGroup group, std::ostream* os) {
    *os << group.rawValue().toStdString();
}
inline void PrintTo(const ToolBadge& badge, std::ostream* os) {
    static const char* const tones[] = {"ok", "warn", "bad", "info"};
    *os << '"' << badge.text.toStdString() << "\" (" << tones[int(badge.tone)] << ')';
}
