#pragma once

#include "app/DocumentController.h"
#include "editor/sidebars/SidebarServices.h"
#include "editor/window/ContentView.h"
#include "toolkit/ToolContext.h"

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
// The window of every open project: a project window with the editor as its content.
DocumentController::WindowMaker projectWindows();

// What the editor window's sidebars and pickers work with: the saved Jamf Pro
// connections (icon drops, look-ups), the App Installers titles, the front-window
// rule for the Edit menu's item commands, and the pickers' stores.
SidebarServices editorServices();
// What the pickers work with: the process's stores, look-ups, catalogue, network
// manager and panels, for no project in particular.
PickerContext pickerContext();
// The runners that try a project in the real Setup Manager and Setup Checklist.
DebugRunners debugRunners();

// What every tool page works with: the process's user defaults, tool catalogue,
// command runner, Jamf Pro connections, helper client, file panels, Platform API
// connection and network probe.
ToolServices toolServices();

// The content of the tools window: the gallery, the tool pages, the palette and
// the scratchpad, its pages on toolServices(); its path switcher goes to `commands`.
QWidget* toolsContent(AppCommands& commands);
// The same on the services given (a test's stand-ins): its badges and quick checks
// are its own and read through them too.
QWidget* toolsContent(AppCommands& commands, const ToolServices& services);

} // namespace Composition
