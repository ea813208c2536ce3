#pragma once

#include "model/ImportProfileResult.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// File ▸ "Import Profile…" and "Export…". They only post notifications; the
// application hands an import to the front project window.
namespace ImportCommands {

// Reads the file and imports it with no domain hint; a failed read or import
// gives a result with the failure text.
ImportProfileResult importFile(const QString& path);

// Asks for one .plist or .mobileconfig (cancel: nothing happens), imports it
// and posts "Plumora.importProfileResult" with the result, failed or not.
void runImportPanel(QWidget* parent = nullptr);
// Posts "Plumora.showPreflightExport".
void runExport();

// Tests only: replace the open panel; an empty function restores it.
using FileChooser = std::function<std::optional<QString>(QWidget* parent)>;
void setFileChooser(FileChooser chooser);

} // namespace ImportCommands
