#pragma once

#include "model/ProductTab.h"

#include <functional>

class EditorState;
class ProjectModel;
class QDialog;
class QWidget;

// The window's panels that other editor libraries build: sidebars, previews,
// inspector and the preflight and export sheet. Each library installs its
// factory once at start-up; until it does, the window shows a named
// placeholder in its place ("editor.sidebar.placeholder", …).
namespace EditorPanels {

// Which mock-up the preview column shows.
enum class Preview { setupManager, checklist, welcome };

using SidebarFactory = std::function<QWidget*(ProjectModel&, EditorState&, ProductTab tab, QWidget* parent)>;
using PreviewFactory = std::function<QWidget*(ProjectModel&, EditorState&, Preview preview, QWidget* parent)>;
using InspectorFactory = std::function<QWidget*(ProjectModel&, EditorState&, QWidget* parent)>;
// A window-modal dialog on `parent`; the window opens it, and any way it
// finishes sets EditorState::showPreflight back to false.
using SheetFactory = std::function<QDialog*(ProjectModel&, EditorState&, QWidget* parent)>;

void setSidebarFactory(SidebarFactory factory);
void setPreviewFactory(PreviewFactory factory);
void setInspectorFactory(InspectorFactory factory);
void setPreflightSheetFactory(SheetFactory factory);

const SidebarFactory& sidebarFactory();
const PreviewFactory& previewFactory();
const InspectorFactory& inspectorFactory();
const SheetFactory& preflightSheetFactory();

} // namespace EditorPanels
