#pragma once

#include <QString>
#include <QStringList>

// The Script Runner's personal library: a plain folder of script files under the
// application's data folder, named by their file names, with no other record.
namespace ScriptLibrary {

// "Tessellon/Scripts" in the application-data folder, made (with its parents) on
// every call; a folder that cannot be made is returned all the same.
QString folder();

// The folder's entries, files and sub-folders alike, without those whose name
// begins with ".", by name in the user's collation ignoring case; names that
// compare equal keep the listing's order. Empty when the folder can't be read.
QStringList list();

// The same for any folder.
QStringList list(const QString& folder);

} // namespace ScriptLibrary
