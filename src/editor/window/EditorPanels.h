#pragma once

#include "model/ProductTab.h"

#include <functional>

class EditorState;
class ProjectModel;
class QWidget;

// The window's panels that other editor libraries build: the sidebars and the
// live previews. Each library installs its factory once at start-up; until it
// does (or while its factory returns null for a tab), the window shows a named placeholder in its place
// ("editor.sidebar.setupManager", "editor.preview.welcome", …).
namespace EditorPanels {

// Which mock-up the preview column shows.
enum class Preview { setupManager, checklist, welcome };

using SidebarFactory = std::function<QWidget*(ProjectModel&, EditorState&, ProductTab tab, QWidget* parent)>;
using PreviewFactory = std::function<QWidget*(ProjectModel&, EditorState&, Preview preview, QWidget* parent)>;

void setSidebarFactory(SidebarFactory factory);
void setPreviewFactory(PreviewFactory factory);

const SidebarFactory& sidebarFactory();
const PreviewFactory& previewFactory();

} // namespace EditorPanels
