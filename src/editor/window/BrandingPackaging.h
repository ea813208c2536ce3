#pragma once

#include "catalog_io/BrandingPackageBuilder.h"

#include <QString>
#include <QStringList>

#include <functional>

// What the branding package sheet runs beyond itself: the query for the keychain's
// installer signing identities and the build of the package (the tools' output, or a
// BuildError), both off the GUI thread, and, before it asks where to save, whether the
// tools a build needs are here (why not, or none; an empty function finds none missing).
// Given by whoever opens the sheet; real() runs the macOS tools.
struct BrandingPackaging {
    std::function<QStringList()> identities;
    std::function<QString(const BrandingPackageBuilder::BuildRequest&)> build;
    std::function<std::optional<QString>(bool sign)> missingTool;

    static BrandingPackaging real();
};
