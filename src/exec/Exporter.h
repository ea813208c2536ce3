#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Saves texts for the user on their Desktop. Callers build the dated name and reveal the
// file themselves (StandIn::reveal).
namespace Exporter {

// The user's Desktop folder, or none when the system names none.
std::optional<QUrl> desktop();

// Writes `text` as UTF-8, atomically, to `name` on the Desktop, replacing a file of that
// name. `name` is one file name: one containing "/" or NUL, or that is "." or "..", is
// refused. Returns the file's URL, or none when nothing was written.
std::optional<QUrl> saveToDesktop(const QString& name, const QString& text);

// Whether `name` can only ever name a file directly inside a folder.
bool isPlainFileName(const QString& name);

} // namespace Exporter
