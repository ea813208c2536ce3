#pragma once

#include <QByteArray>
#include <QString>

// One secret handed to a root command: a new file "brisvale-<UUID>.plist" of mode 0600 in
// a private 0700 folder of the user's, written whole or not at all. The file stays locked
// while this object lives, so a sweep by another copy of the application never takes a
// file that is still in use; the destructor removes it if the root side did not.
class SecretFile {
public:
    // Which removal the root side has: BSD rm on a Mac, GNU coreutils elsewhere.
    enum class Platform { macOS, gnuLinux };

    // Writes `bytes` into a new file. On failure nothing is left on disk and error()
    // says why, in words for the user.
    explicit SecretFile(const QByteArray& bytes);
    ~SecretFile();
    SecretFile(const SecretFile&) = delete;
    SecretFile& operator=(const SecretFile&) = delete;

    bool ok() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    QString error() const { return m_error; }

    // The private folder: "com.brisvale.Plumora" in $XDG_RUNTIME_DIR when that is set to an
    // absolute path, else in the user's cache folder. Made 0700 when missing.
    static QString folder();
    // folder(), made when missing; empty with `error` set when it can't be had or isn't ours.
    static QString madeFolder(QString* error);

    // The root-side words that overwrite and remove a file, before its quoted path:
    // "/bin/rm -P" on a Mac, "/usr/bin/shred -u --" elsewhere (GNU rm cannot overwrite).
    static QString removal(Platform platform = currentPlatform());
    static Platform currentPlatform();

    // Removes the secret files that no running copy of the application holds, left
    // behind by one that ended before it could. Returns how many were removed.
    static int sweep();

private:
    int m_fd = -1;
    QString m_path;
    QString m_error;
};
