#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading files that configurations name, safely: only regular files (after
// their links are resolved) of a bounded size are read, and opening never
// blocks on a device or a pipe.
namespace RegularFile {

struct Stamp {
    QString realPath;
    qint64 size = 0;
    // A text that changes whenever the file's path, size or modification time does.
    QString key;
};

// The file's real path, size and modification key; none when the path leads
// to no regular file or to one larger than maxBytes.
std::optional<Stamp> stamp(const QString& path, qint64 maxBytes);
// The whole file, read through one descriptor that is checked again after
// opening; none under the same conditions.
std::optional<QByteArray> read(const QString& path, qint64 maxBytes);

// Tests: how many files were read since the process began.
int readCount();

} // namespace RegularFile
