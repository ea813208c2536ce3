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

QString Saved::savedText() const {
    const QString name = file ? QFileInfo(file->toLocalFile()).fileName() : QString();
    return QStringLiteral("Saved ") + name +
           (isDesktop(folder) ? QString() : QStringLiteral(" in ") + placeName(folder));
}

QString Saved::failureText(const QString& lead) const {
    return lead + QLatin1Char(' ') + (folder.isEmpty() ? QStringLiteral("Desktop") : placeName(folder)) +
           QStringLiteral(": ") + reason;
}

Saved saveToDesktop(const QString& name, const QString& text) {
    Saved saved;
    const std::optional<QUrl> folder = desktop();
    if (!folder) {
        saved.reason = QStringLiteral("No Desktop folder and no home folder");
        return saved;
    }
    saved.folder = folder->toLocalFile();
    // Names reach here from tool pages that build them from outside data (a computer
    // name, a profile's display name); a separator must never move the file elsewhere.
    if (!isPlainFileName(name)) {
        saved.reason = QStringLiteral("“%1” is not a plain file name")
                           .arg(QString(name).replace(QChar(0), QChar(0xfffd)));
        return saved;
    }
    const QString path = QDir(saved.folder).filePath(name);
    if (const std::optional<QString> reason = WholeFile::save(path, text.toUtf8()))
        saved.reason = *reason;
    else
        saved.file = QUrl::fromLocalFile(path);
    return saved;
}

} // namespace Exporter
