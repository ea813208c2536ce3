#pragma once

#include "model/ConfigDict.h"

#include <QImage>
#include <QString>

#include <optional>

namespace BundleIcon {

// The icon an app bundle shows: its own icon file (CFBundleIconFile) when it can be
// read, else the platform's icon for the path.
QImage image(const QString& bundlePath, const std::optional<ConfigDict>& info, int pixels = 512);

} // namespace BundleIcon
