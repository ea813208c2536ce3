#include "IconLibraryActions.h"

#include "model/WholeFile.h"
#include "services/IconBackgroundRemover.h"
#include "services/IconUploadController.h"
#include "services/JamfProClient.h"

namespace IconLibraryActions {

QString transparentFileName(const QString& iconName) {
    const qsizetype dot = iconName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? iconName.left(dot) : iconName;
    return base + QStringLiteral(" (transparent).png");
}

QCoro::Task<UploadedIcon> transparentCopy(std::shared_ptr<JamfProClient> client, UploadedIcon icon) {
    const QByteArray image = co_await client->downloadImage(icon.url);
    const QByteArray png = IconBackgroundRemover::removingWhiteBackground(image);
    // The arguments are made first: g++ 12 destroys temporaries made inside a
    // co_await expression twice.
    const QString fileName = transparentFileName(icon.name);
    const QString mime = QStringLiteral("image/png");
    QCoro::Task<UploadedIcon> upload = client->uploadIcon(png, fileName, mime, icon.name);
    co_return co_await std::move(upload);
}

std::optional<QString> exportCSV(const QString& path, const QList<UploadedIcon>& icons) {
    return WholeFile::save(path, IconUploadController::csv(icons).toUtf8());
}

} // namespace IconLibraryActions
