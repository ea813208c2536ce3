#pragma once

#include <QString>

// The zsh script the Log Collector runs as root, passed inline so that no file
// user-level code can rewrite is ever run as root. Arguments: the user's short
// name, the Desktop folder, the time stamp (yyyyMMdd-HHmmss), "1" for a
// sysdiagnose, and the hours of unified log. It prints "STEP: …" lines, then
// "ZIP=<path>" on success or "ZIP_FAILED" (exit 1).
namespace LogCollectionScript {

const QString& text();

} // namespace LogCollectionScript
