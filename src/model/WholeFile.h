#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

// Writes a file whole or not at all: the new bytes go to a temporary file beside the
// path, which replaces the old file only once every byte is written and synced.
// QSaveFile is not used: its temporary name is the file's own name and seven more
// bytes, so a name near the file system's 255 bytes could be written once but never
// replaced; it keeps up to 16 KiB in a buffer that a failing commit() still renames over
// the old file. Here the temporary name is short and hidden, every write goes straight to
// the file, and on any failure the temporary file is removed, the old file stays as it
// was, and reason() gives the system's words ("No space left on device").
class WholeFile {
public:
    explicit WholeFile(const QString& path);
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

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
    // Records the reason of error number `error` (the first failure's only) and drops the
    // temporary file.
    bool fail(int error);
    void discard();

    QString m_path;
    QString m_final; // the file replaced: the path, or what a link at the path names
    QString m_temporary;
    int m_fd = -1;
    QString m_reason;
    bool m_failed = false;
};
