#include "RootSafePath.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace RootSafePath {

bool isSafe(const QString& path) {
    QString current = QFileInfo(path).absoluteFilePath();
    bool first = true;
    while (true) {
        struct stat st {};
        if (::lstat(QFile::encodeName(current).constData(), &st) != 0)
            return false;
        // The file itself must be a plain file, never a link another user could re-aim.
        if (first && !S_ISREG(st.st_mode))
            return false;
        if (st.st_uid != 0)
            return false;
        const bool othersWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        if (othersWrite && !(S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)))
            return false;
        if (current == QLatin1String("/"))
            return true;
        current = QFileInfo(current).path();
        first = false;
    }
}

} // namespace RootSafePath
