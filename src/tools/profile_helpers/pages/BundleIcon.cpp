/*
 * Finds an app's icon by trying the file its Info dictionary names and falling back to the
 * system's icon when any step fails.
 */
#include "tools/profile_helpers/pages/BundleIcon.h"

#include "exec/Exporter.h"

#include <QFileIconProvider>
#include <QFileInfo>

namespace BundleIcon {

QImage image(const QString& bundlePath, const std::optional<ConfigDict>& info, int pixels) {
    const ConfigValue* file = info ? info->find(QStringLiteral("CFBundleIconFile")) : nullptr;
    // The name comes from the bundle: it may only name a file inside Resources.
    if (file && file->asString() && Exporter::isPlainFileName(*file->asString())) {
        QString iconPath = bundlePath + QStringLiteral("/Contents/Resources/") + *file->asString();
        // A name without a suffix gets .icns: "AppIcon" becomes "AppIcon.icns", while
        // "AppIcon.png" is kept.
        if (QFileInfo(iconPath).suffix().isEmpty())
            iconPath += QStringLiteral(".icns");
        QImage icon(iconPath);
        if (!icon.isNull())
            return icon;
    }
    // Here pixels is the size asked for; an icon read from the bundle's file keeps its own size.
    return QFileIconProvider().icon(QFileInfo(bundlePath)).pixmap(pixels, pixels).toImage();
}

} // namespace BundleIcon
