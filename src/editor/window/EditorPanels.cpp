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
} // namespace

void setSidebarFactory(SidebarFactory factory) {
    sidebar() = std::move(factory);
}
void setPreviewFactory(PreviewFactory factory) {
    preview() = std::move(factory);
}

const SidebarFactory& sidebarFactory() {
    return sidebar();
}
const PreviewFactory& previewFactory() {
    return preview();
}

} // namespace EditorPanels
