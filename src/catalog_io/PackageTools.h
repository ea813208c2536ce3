#pragma once

#include <QString>

// Where the macOS packaging tools live. Only a Mac has pkgbuild, productsign
// and security; tests point these at recording stand-ins.
struct PackageTools {
    QString chmod = QStringLiteral("/bin/chmod");
    QString pkgbuild = QStringLiteral("/usr/bin/pkgbuild");
    QString productsign = QStringLiteral("/usr/bin/productsign");
    QString security = QStringLiteral("/usr/bin/security");

    // A tool is usable when an executable file is at its path.
    static bool isAvailable(const QString& path);
};
