#pragma once

#include "toolkit/ToolCatalogue.h"

// The tools of this window, described to the tool-page kit.
class BuiltInToolCatalogue : public ToolCatalogue {
public:
    std::optional<ToolInfo> tool(const QString& id) const override;

    // Makes the built-in tools the ones `ToolCatalogue::shared()` knows.
    static void install();
};
