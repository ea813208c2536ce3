#pragma once

#include <QImage>
#include <QString>

// Pictures that configurations name by absolute path, read for the previews
// through RegularFile (regular files only, never blocking, size-capped) and
// decoded within the decoder's pixel limit. Results, failures included, are
// kept by the file's real path, modification time and size, so redrawing
// never reads a file again and an edited file is read anew.
namespace ImageFileCache {

constexpr qint64 maxBytes = 64LL * 1024 * 1024;

// The decoded image, or a null image when the path names no readable picture.
QImage load(const QString& path);

} // namespace ImageFileCache
