#include "exec/Exporter.h"
#include "model/WholeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Exporter {

namespace {

QString platformDesktop() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

std::optional<QUrl> desktop() {
    // Many Linux homes have no Desktop folder at all; the home folder always serves.
    for (const QString& path : {platformDesktop(), QDir::homePath()})
        if (!path.isEmpty() && QFileInfo(path).isDir())
            return QUrl::fromLocalFile(path);
    return std::nullopt;
}

bool isDesktop(const QString& folder) {
    const QString desktop = platformDesktop();
    return !desktop.isEmpty() && QDir::cleanPath(folder) == QDir::cleanPath(desktop);
}

QString folderName(const QString& folder) {
    return isDesktop(folder) ? QStringLiteral("your Desktop")
                             : QDir::toNativeSeparators(QDir::cleanPath(folder));
}

QString placeName(const QString& folder) {
    return isDesktop(folder) ? QStringLiteral("Desktop") : QDir::toNativeSeparators(QDir::cleanPath(folder));
}

bool isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

std::optional<QUrl> saveToDesktop(const QString& name, const QString& text) {
    // Names reach here from tool pages that build them from outside data (a computer
    // name, a profile's display name); a separator must never move the file elsewhere.
    if (!isPlainFileName(name))
        return std::nullopt;
    const std::optional<QUrl> folder = desktop();
    if (!folder)
        return std::nullopt;
    const QString path = QDir(folder->toLocalFile()).filePath(name);
    if (WholeFile::save(path, text.toUtf8()))
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

} // namespace Exporter
