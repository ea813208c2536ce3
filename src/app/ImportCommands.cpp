#include "ImportCommands.h"

#include "catalog_io/PlistImporter.h"
#include "model/UserFacingError.h"
#include "platform/NotificationBus.h"
#include "toolkit/FilePanels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ImportCommands {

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

void runImportPanel(FilePanels& panels, QWidget* parent) {
    FilePanels::OpenRequest request;
    request.title = QStringLiteral("Choose a .plist or .mobileconfig to import.");
    request.directory = QDir::homePath();
    request.nameFilters = {QStringLiteral("Property lists and profiles (*.plist *.mobileconfig)")};
    request.acceptLabel = QStringLiteral("Import");
    const std::optional<QString> path = panels.openOne(parent, request);
    if (!path)
        return;
    emit NotificationBus::shared().importProfileResult(QVariant::fromValue(importFile(*path)));
}

void runExport() {
    emit NotificationBus::shared().showPreflightExport();
}

} // namespace ImportCommands
