#include "toolkit/ToolCatalogue.h"

namespace {
class EmptyCatalogue : public ToolCatalogue {
public:
    std::optional<ToolInfo> tool(const QString&) const override { return std::nullopt; }
};

const ToolCatalogue*& installed() {
    static const ToolCatalogue* catalogue = nullptr;
    return catalogue;
}
} // namespace

const ToolCatalogue& ToolCatalogue::shared() {
    static const EmptyCatalogue empty;
    const ToolCatalogue* c = installed();
    return c ? *c : empty;
}

void ToolCatalogue::install(const ToolCatalogue* catalogue) {
    installed() = catalogue;
}
