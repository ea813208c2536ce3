#pragma once

#include "catalog_io/BrandingPackageBuilder.h"

#include <QString>
#include <QStringList>

#include <functional>

// What the branding package sheet runs beyond itself, both off the GUI thread: the
// query for the keychain's installer signing identities and the build of the package
// (the tools' output, or a BuildError). Given by whoever opens the sheet; real() runs
// the macOS tools.
struct BrandingPackaging {
    std::function<QStringList()> identities;
    std::function<QString(const BrandingPackageBuilder::BuildRequest&)> build;

    static BrandingPackaging real();
};
