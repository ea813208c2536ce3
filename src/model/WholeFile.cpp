#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system's words for an error number ("No space left on device").
QString systemReason(int error) {
    return qt_error_string(error);
}

// The file a save replaces: a link is followed to what it names, so the link stays.
QString finalPath(const QString& path) {
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

mode_t modeOf(QFileDevice::Permissions permissions) {
    mode_t mode = 0;
    const std::pair<QFileDevice::Permission, mode_t> bits[] = {
        {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR},
        {QFileDevice::ExeOwner, S_IXUSR},   {QFileDevice::ReadGroup, S_IRGRP},
        {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
        {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH},
        {QFileDevice::ExeOther, S_IXOTH},
    };
    for (const auto& [permission, bit] : bits) {
        if (permissions.testFlag(permission))
            mode |= bit;
    }
    return mode;
}

// A short hidden name with a random part: whatever the length of the file's own name
// (up to the file system's 255 bytes), the temporary one beside it always fits.
QString temporaryName() {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = QStringLiteral(".~wf-");
    for (int i = 0; i < 10; ++i)
        name += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return name;
}

} // namespace

WholeFile::WholeFile(const QString& path) : m_path(path) {}

WholeFile::~WholeFile() {
    discard();
}

void WholeFile::discard() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
}

bool WholeFile::fail(int error) {
    if (!m_failed) {
        m_reason = error != 0 ? systemReason(error) : QString();
        if (m_reason.isEmpty())
            m_reason = QStringLiteral("The file couldn't be written.");
        m_failed = true;
    }
    discard();
    return false;
}

bool WholeFile::open(QFileDevice::Permissions permissions) {
    if (m_failed || m_fd >= 0)
        return false;
    m_final = finalPath(m_path);
    const QFileInfo existing(m_final);
    if (existing.isDir())
        return fail(EISDIR);
    // A file the user may not change is not replaced behind their back.
    if (existing.exists() && !existing.isWritable())
        return fail(EACCES);
    const QString folder = existing.absolutePath();
    // Until the permissions are set nobody else may open it; a new file otherwise gets
    // what the user's umask gives any new file.
    const mode_t initial = permissions != QFileDevice::Permissions() || existing.exists() ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder + QLatin1Char('/') + temporaryName();
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, initial);
        if (fd >= 0) {
            m_fd = fd;
            m_temporary = candidate;
            break;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    if (m_fd < 0)
        return fail(EEXIST);
    mode_t wanted = 0;
    bool setMode = false;
    if (permissions != QFileDevice::Permissions()) {
        wanted = modeOf(permissions);
        setMode = true;
    } else if (struct stat old{}; ::stat(QFile::encodeName(m_final).constData(), &old) == 0) {
        // The replaced file's permissions carry over, as an editor's save keeps them.
        wanted = old.st_mode & 07777;
        setMode = true;
    }
    if (setMode && ::fchmod(m_fd, wanted) != 0)
        return fail(errno);
    return true;
}

bool WholeFile::write(const QByteArray& bytes) {
    if (m_failed || m_fd < 0)
        return false;
    // A short write (a limit reached part way) is followed by one for the rest, whose
    // failure then carries the system's reason.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return fail(written < 0 ? errno : EIO);
        done += written;
    }
    return true;
}

bool WholeFile::commit() {
    if (m_failed || m_fd < 0)
        return false;
    // Every byte on the disk before the rename, so a crash leaves the old file or the
    // whole new one; a file system that can't sync says so with EINVAL and is trusted.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return fail(errno);
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_final).constData()) != 0)
        return fail(errno);
    m_temporary.clear();
    return true;
}

std::optional<QString> WholeFile::save(const QString& path, const QByteArray& bytes,
                                       QFileDevice::Permissions permissions) {
    WholeFile file(path);
    if (file.open(permissions) && file.write(bytes) && file.commit())
        return std::nullopt;
    return file.reason();
}
