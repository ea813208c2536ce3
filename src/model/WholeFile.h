#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

#include <optional>

// Writes a file whole or not at all: the new bytes go to a temporary file beside the
// path, which replaces the old file only once every byte is written and flushed.
// QSaveFile alone is not enough: it keeps up to 16 KiB in its buffer and writes them only
// in commit(), where a failing write (a full disk) still renames the cut temporary file
// over the old one; and a write past its buffer returns the bytes that reached the disk,
// not -1. On any failure the temporary file is discarded, the old file stays as it was,
// and reason() gives the system's words ("No space left on device").
class WholeFile {
public:
    explicit WholeFile(const QString& path);

    // Opens the temporary file. Permissions, when given, are set on it before any byte is
    // written, so no moment leaves the new content readable by others.
    bool open(QFileDevice::Permissions permissions = {});
    // Every byte, or false (and nothing will be committed).
    bool write(const QByteArray& bytes);
    // Flushes and puts the file in place; false leaves the old file untouched.
    bool commit();

    // Why the last step failed, never empty after a failure.
    const QString& reason() const { return m_reason; }

    // The one-shot form: the reason it failed, nothing when the whole file is in place.
    [[nodiscard]] static std::optional<QString> save(const QString& path, const QByteArray& bytes,
                                                     QFileDevice::Permissions permissions = {});

private:
    bool fail();

    QSaveFile m_file;
    QString m_reason;
    bool m_failed = false;
};
