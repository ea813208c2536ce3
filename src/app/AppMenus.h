#pragma once

class AppCommands;
class QMainWindow;

// The application's menu bar, given to every window so the commands and
// their shortcuts work whichever window is in front (⌘ is Ctrl, ⌥ is Alt):
// File (new, open, recent, close, save, save as, "Import Profile…", "Export…",
// quit), Edit (the item commands), Window ("Home", "Tools", "New Ondrel
// Project") and Help ("Check for Updates…", disabled on Linux).
namespace AppMenus {
void install(QMainWindow* window, AppCommands& app);
}
