#include "EditorPanels.h"

namespace EditorPanels {
namespace {
SidebarFactory& sidebar() {
    static SidebarFactory f;
    return f;
}
PreviewFactory& preview() {
    static PreviewFactory f;
    return f;
}
InspectorFactory& inspector() {
    static InspectorFactory f;
    return f;
}
SheetFactory& sheet() {
    static SheetFactory f;
    return f;
}
} // namespace

void setSidebarFactory(SidebarFactory factory) { sidebar() = std::move(factory); }
void setPreviewFactory(PreviewFactory factory) { preview() = std::move(factory); }
void setInspectorFactory(InspectorFactory factory) { inspector() = std::move(factory); }
void setPreflightSheetFactory(SheetFactory factory) { sheet() = std::move(factory); }

const SidebarFactory& sidebarFactory() { return sidebar(); }
const PreviewFactory& previewFactory() { return preview(); }
const InspectorFactory& inspectorFactory() { return inspector(); }
const SheetFactory& preflightSheetFactory() { return sheet(); }

} // namespace EditorPanels
