#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <optional>

// A real fault for a save to meet, in a folder of its own:
// - fileSizeLimit: RLIMIT_FSIZE lowered while armed (SIGXFSZ ignored), so a write past the
//   limit fails with "File too large" after part of the file is on disk;
// - fullFileSystem: a 1 MiB tmpfs mounted in a private mount namespace of the test's
//   thread and filled while armed, so a write fails with "No space left on device".
//   Needs root; available() says why not otherwise.
// The old file is put in folder() before arm(); the checks run after disarm().
class WriteFault {
public:
    enum class Kind { fileSizeLimit, fullFileSystem };
    static QList<Kind> kinds() { return {Kind::fileSizeLimit, Kind::fullFileSystem}; }
    static QString name(Kind kind);
    // Runs `body` with each kind of fault that can be made here, under a trace naming it.
    static void forEachKind(const std::function<void(WriteFault&)>& body);

    explicit WriteFault(Kind kind);
    ~WriteFault();
    WriteFault(const WriteFault&) = delete;
    WriteFault& operator=(const WriteFault&) = delete;

    Kind kind() const { return m_kind; }
    // True when the fault can be made; else says why not on the test's output.
    bool ready() const;
    const QString& folder() const { return m_folder; }
    QString path(const QString& name) const;
    // Puts the old file (folders made as needed) and gives its path.
    QString put(const QString& name, const QByteArray& bytes) const;
    static QByteArray bytesOf(const QString& path);
    // The words the system gives for this fault.
    QString reason() const;

    // A file-size limit of `limit` bytes; the full file system ignores it.
    void arm(rlim_t limit = 256);
    void disarm();

private:
    Kind m_kind;
    QTemporaryDir m_dir;
    QString m_folder;
    QString m_unavailable;
    bool m_mounted = false;
    bool m_armed = false;
    rlimit m_oldLimit{};
    void (*m_oldHandler)(int) = nullptr;
};
