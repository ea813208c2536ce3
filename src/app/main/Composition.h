#pragma once

#include "editor/sidebars/SidebarServices.h"

class AppCommands;
class PlumoraDocument;
class ProjectWindow;
class QWidget;

// Where the application's layers meet: the pieces that only the program itself
// (and tests of the whole window) put together.
namespace Composition {

// The content of every project window: the Ondrel editor on the document's
// project, its path switcher and import banner connected to the window.
QWidget* editorContent(PlumoraDocument* document, ProjectWindow* window);

// What the editor window's sidebars and pickers work with: the saved Jamf Pro
// connections (icon drops, look-ups), the App Installers titles, the front-window
// rule for the Edit menu's item commands, and the pickers' stores.
SidebarServices editorServices();

// The content of the tools window: the gallery, the tool pages, the palette and
// the scratchpad, on the application's stores; its path switcher goes to `commands`.
QWidget* toolsContent(AppCommands& commands);

} // namespace Composition
