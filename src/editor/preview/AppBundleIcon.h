#pragma once

#include <QImage>
#include <QString>

// The icon an application bundle shows in the Finder: the picture its
// Info.plist names under "CFBundleIconFile" in Contents/Resources (".icns"
// added when the name has no extension). A bundle whose icon cannot be read
// gives a null image; the caller draws the generic application icon.
namespace AppBundleIcon {

QImage load(const QString& bundlePath);

// The generic application icon, drawn at `size` logical pixels.
QImage generic(int size, qreal devicePixelRatio = 1.0);

} // namespace AppBundleIcon
