#include "catalog_io/PackageTools.h"

#include <QFileInfo>

bool PackageTools::isAvailable(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}
