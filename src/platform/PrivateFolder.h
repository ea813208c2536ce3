#pragma once

#include <QString>

// The application's private folder for what it hands to programs it starts (such as the
// Terminal script that turns FileVault off), and the clean-up of the secret files that
// earlier versions wrote there for root commands. Secrets now reach root over the helper
// connection as a command's standard input, never through a file.
namespace PrivateFolder {

// The private folder: "com.brisvale.Plumora" in $XDG_RUNTIME_DIR when that is set to an
// absolute path, else in the user's cache folder. Made 0700 when missing.
QString folder();
// folder(), made when missing; empty with `error` set when it can't be had or isn't ours.
QString madeFolder(QString* error);

// Removes the secret files ("brisvale-<UUID>.plist") that no running copy of the
// application holds, left behind by an earlier version. Returns how many were removed.
int sweepStaleSecrets();

} // namespace PrivateFolder
