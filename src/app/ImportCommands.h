#pragma once

#include "model/ImportProfileResult.h"

#include <QString>
#include <QWidget>

class FilePanels;

// File ▸ "Import Profile…" and "Export…". They only post notifications; the
// application hands an import to the front project window.
namespace ImportCommands {

// Reads the file and imports it with no domain hint; a failed read or import
// gives a result with the failure text.
ImportProfileResult importFile(const QString& path);

// Asks `panels` for one .plist or .mobileconfig (cancel: nothing happens), imports it
// and posts "Plumora.importProfileResult" with the result, failed or not.
void runImportPanel(FilePanels& panels, QWidget* parent = nullptr);
// Posts "Plumora.showPreflightExport".
void runExport();

} // namespace ImportCommands
