#include "ImportCommands.h"

#include "catalog_io/PlistImporter.h"
#include "model/UserFacingError.h"
#include "platform/NotificationBus.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace ImportCommands {

namespace {

FileChooser& chooser() {
    static FileChooser c;
    return c;
}

std::optional<QString> runPanel(QWidget* parent) {
    QFileDialog panel(parent, QStringLiteral("Choose a .plist or .mobileconfig to import."),
                      QDir::homePath());
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setNameFilters({QStringLiteral("Property lists and profiles (*.plist *.mobileconfig)")});
    panel.setLabelText(QFileDialog::Accept, QStringLiteral("Import"));
    if (panel.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = panel.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

} // namespace

ImportProfileResult importFile(const QString& path) {
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
        return ImportProfileResult::failed(fileName, QStringLiteral("The file “%1” couldn’t be opened: %2")
                                                         .arg(fileName, QFileInfo(path).isDir()
                                                                            ? QStringLiteral("it is a folder")
                                                                            : file.errorString()));
    const QByteArray bytes = file.readAll();
    try {
        const PlistImporter::Result imported = PlistImporter::importData(bytes);
        ImportProfileResult result;
        result.fileName = fileName;
        result.domains = imported.domains;
        result.warnings = imported.warnings;
        return result;
    } catch (const std::exception& e) {
        return ImportProfileResult::failed(fileName, userFacingText(e));
    }
}

void runImportPanel(QWidget* parent) {
    const std::optional<QString> path = chooser() ? chooser()(parent) : runPanel(parent);
    if (!path || path->isEmpty())
        return;
    emit NotificationBus::shared().importProfileResult(QVariant::fromValue(importFile(*path)));
}

void runExport() {
    emit NotificationBus::shared().showPreflightExport();
}

void setFileChooser(FileChooser c) {
    chooser() = std::move(c);
}

} // namespace ImportCommands
