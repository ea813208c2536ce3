#include "WriteFault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

// Once per thread: a mount namespace of its own whose mounts never reach the machine's.
QString privateMounts() {
    thread_local std::optional<QString> problem;
    if (problem)
        return *problem;
    if (geteuid() != 0)
        problem = QStringLiteral("a full file system needs root (a tmpfs in a private mount namespace)");
    else if (unshare(CLONE_NEWNS) != 0)
        problem = QStringLiteral("unshare(CLONE_NEWNS): ") + QString::fromLocal8Bit(std::strerror(errno));
    else if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        problem = QStringLiteral("making / private: ") + QString::fromLocal8Bit(std::strerror(errno));
    else
        problem = QString();
    return *problem;
}

QString filler(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral(".filler"));
}

} // namespace

QString WriteFault::name(Kind kind) {
    return kind == Kind::fileSizeLimit ? QStringLiteral("file-size limit")
                                       : QStringLiteral("full file system");
}

void WriteFault::forEachKind(const std::function<void(WriteFault&)>& body) {
    for (const Kind kind : kinds()) {
        SCOPED_TRACE(name(kind).toStdString());
        WriteFault fault(kind);
        if (fault.ready())
            body(fault);
    }
}

WriteFault::WriteFault(Kind kind) : m_kind(kind) {
    m_folder = m_dir.path();
    if (m_kind != Kind::fullFileSystem)
        return;
    m_unavailable = privateMounts();
    if (!m_unavailable.isEmpty())
        return;
    m_folder = QDir(m_dir.path()).filePath(QStringLiteral("full"));
    QDir().mkpath(m_folder);
    if (mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              "size=1m,mode=0755") != 0)
        m_unavailable = QStringLiteral("mounting a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
    else
        m_mounted = true;
}

WriteFault::~WriteFault() {
    disarm();
    if (m_mounted)
        umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool WriteFault::ready() const {
    if (m_unavailable.isEmpty())
        return true;
    std::cout << "Not tried with a " << name(m_kind).toStdString() << ": " << m_unavailable.toStdString()
              << '\n';
    return false;
}

QString WriteFault::path(const QString& name) const {
    return QDir(m_folder).filePath(name);
}

QString WriteFault::put(const QString& name, const QByteArray& bytes) const {
    const QString where = path(name);
    QDir().mkpath(QFileInfo(where).absolutePath());
    QFile file(where);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return where;
}

QByteArray WriteFault::bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QString WriteFault::reason() const {
    return QString::fromLocal8Bit(std::strerror(m_kind == Kind::fileSizeLimit ? EFBIG : ENOSPC));
}

void WriteFault::arm(rlim_t limit) {
    if (m_armed)
        return;
    m_armed = true;
    if (m_kind == Kind::fileSizeLimit) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        rlimit lowered = m_oldLimit;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
        return;
    }
    // Every page the file system has left goes to one file.
    QFile fill(filler(m_folder));
    if (!fill.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray page(4096, 'f');
    while (fill.write(page) == page.size()) {
    }
    while (fill.write(page.left(1)) == 1) {
    }
}

void WriteFault::disarm() {
    if (!m_armed)
        return;
    m_armed = false;
    if (m_kind == Kind::fileSizeLimit) {
        setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        std::signal(SIGXFSZ, m_oldHandler);
        return;
    }
    QFile::remove(filler(m_folder));
}
