#include "BuiltInToolCatalogue.h"

#include "Tool.h"

std::optional<ToolInfo> BuiltInToolCatalogue::tool(const QString& id) const {
    if (const std::optional<Tool> found = Tool::fromRawValue(id))
        return found->info();
    return std::nullopt;
}

void BuiltInToolCatalogue::install() {
    static const BuiltInToolCatalogue catalogue;
    ToolCatalogue::install(&catalogue);
}
