#pragma once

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

// Fills the editor window's panels that other editor libraries build: the live
// previews, and the Setup Manager sidebar (with the saved Jamf Pro connections
// for icon drops and the front-window rule for the Edit menu's item commands).
void installEditorPanels();

// The content of the tools window: the gallery, the tool pages, the palette and
// the scratchpad, on the application's stores; its path switcher goes to `commands`.
QWidget* toolsContent(AppCommands& commands);

} // namespace Composition
