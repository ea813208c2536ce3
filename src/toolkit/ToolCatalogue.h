#pragma once

#include "toolkit/ToolInfo.h"

#include <optional>

// The tool catalogue as the tool-page kit needs it: which identifiers name a
// tool. The tools window installs the real one once; until then no identifier
// names a tool.
class ToolCatalogue {
public:
    virtual ~ToolCatalogue() = default;
    // The tool with exactly this identifier (case-sensitive, untrimmed).
    virtual std::optional<ToolInfo> tool(const QString& id) const = 0;

    static const ToolCatalogue& shared();
    // The catalogue must outlive every use; nullptr restores the empty one.
    static void install(const ToolCatalogue* catalogue);
};
