#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFolderName = QStringLiteral("com.brisvale.Plumora");

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The runtime folder, which the system made private to the user; a relative one counts as
// none, since it would follow the current folder.
QString runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return QDir::isAbsolutePath(runtime) ? runtime : QString();
}

QString folderBase() {
    const QString runtime = runtimeFolder();
    return runtime.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                             : runtime;
}

// The private folder, opened as a descriptor so that nothing swapped in beneath its name
// is followed afterwards. Made 0700 when missing; one that is not ours is refused.
int openFolder(bool create, QString* error) {
    const QString base = folderBase();
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        *error = QStringLiteral("there is no private folder for it");
        return -1;
    }
    const QString path = base + QLatin1Char('/') + kFolderName;
    const QByteArray native = QFile::encodeName(path);
    if (create) {
        // The cache folder may not be there yet; a runtime folder that is gone is not remade.
        if (runtimeFolder().isEmpty())
            QDir().mkpath(base);
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            *error = QStringLiteral("“%1”: %2").arg(path, reason(errno));
            return -1;
        }
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *error = QStringLiteral("“%1”: %2").arg(path, reason(errno));
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        *error = QStringLiteral("“%1” belongs to someone else").arg(path);
        return -1;
    }
    if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) {
        *error = QStringLiteral("“%1”: %2").arg(path, reason(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

namespace PrivateFolder {

QString folder() {
    return folderBase() + QLatin1Char('/') + kFolderName;
}

QString madeFolder(QString* error) {
    const int dir = openFolder(true, error);
    if (dir < 0)
        return {};
    ::close(dir);
    return folder();
}

int sweepStaleSecrets() {
    QString problem;
    const int dir = openFolder(false, &problem);
    if (dir < 0)
        return 0;
    const int listing = ::dup(dir);
    DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        ::close(dir);
        return 0;
    }
    static const QRegularExpression ours(
        QStringLiteral("^brisvale-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.plist$"));
    int removed = 0;
    while (const dirent* entry = ::readdir(entries)) {
        if (!ours.match(QFile::decodeName(entry->d_name)).hasMatch())
            continue;
        const int fd = ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // A file that a running copy holds is in use; only one nobody holds is stale.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::unlinkat(dir, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(entries);
    ::close(dir);
    return removed;
}

} // namespace PrivateFolder
