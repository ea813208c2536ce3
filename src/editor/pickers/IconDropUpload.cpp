#include "IconDropUpload.h"

#include "IconDropStatus.h"
#include "JamfIconUpload.h"

#include "model/MDMTarget.h"
#include "model/ProjectModel.h"
#include "model/UserFacingError.h"
#include "platform/ImageDecoder.h"
#include "services/IconLibraryStore.h"
#include "services/IconUploadController.h"
#include "services/JamfProClient.h"
#include "services/JamfProConnections.h"
#include "services/JamfProError.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPointer>

namespace IconDropUpload {

QString noConnectionMessage() {
    return QStringLiteral("Icon upload needs a Jamf Pro connection");
}

QString noSecretMessage() {
    return QStringLiteral("The active connection has no client secret. Enter it in Settings.");
}

namespace {

QString mimeFor(const QString& extension) {
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (extension == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    return QStringLiteral("image/png");
}

QByteArray pngOf(const QString& filePath) {
    const QString name = QFileInfo(filePath).fileName();
    const QImage image = ImageDecoder::decodeFile(filePath, ImageDecoder::Orientation::applied);
    if (image.isNull())
        throw JamfProError::imageConversion(QStringLiteral("Could not open image: ") + name);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image) || png.isEmpty())
        throw JamfProError::imageConversion(QStringLiteral("Could not convert image to PNG: ") + name);
    return png;
}

void report(const QPointer<IconDropStatus>& status, const QString& message, bool isError) {
    if (status)
        status->setMessage(message, isError);
}

} // namespace

Prepared prepare(const QString& filePath, bool resize) {
    const QFileInfo info(filePath);
    const QString extension = info.suffix().toLower();
    if (resize)
        return {JamfProClient::pngDataForUpload(filePath), info.completeBaseName() + QStringLiteral(".png"),
                QStringLiteral("image/png")};
    if (extension == QLatin1String("heic"))
        return {pngOf(filePath), info.completeBaseName() + QStringLiteral(".png"),
                QStringLiteral("image/png")};
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw JamfProError::imageConversion(file.errorString());
    return {file.readAll(), info.fileName(), mimeFor(extension)};
}

QCoro::Task<std::optional<QString>> upload(QString filePath, ProjectModel* project, IconDropStatus* status,
                                           bool resize, JamfProConnections& connections,
                                           IconLibraryStore& library) {
    const QPointer<ProjectModel> model(project);
    const QPointer<IconDropStatus> line(status);
    if ((model && model->target() == MDMTarget::jamfSchool) || !connections.active()) {
        report(line, noConnectionMessage(), true);
        co_return std::nullopt;
    }
    const std::shared_ptr<JamfProClient> client = co_await JamfIconUpload::activeClient(connections);
    if (!client) {
        report(line, noSecretMessage(), true);
        co_return std::nullopt;
    }
    const QString name = QFileInfo(filePath).fileName();
    if (line)
        line->uploading(name);
    const std::optional<QString> progress = line ? line->message() : std::nullopt;
    std::optional<UploadedIcon> icon;
    QString failure;
    try {
        const Prepared prepared = prepare(filePath, resize);
        icon = co_await client->uploadIcon(prepared.data, prepared.fileName, prepared.mime, name);
    } catch (const UserFacingError& error) {
        failure = error.message();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!icon) {
        report(line, name + QStringLiteral(": ") + failure, true);
        co_return std::nullopt;
    }
    if (model)
        IconUploadController::insert(*icon, *model, library);
    else
        library.insert(*icon);
    // Another drop on the same line may have reported since; its line stays.
    if (line && line->message() == progress)
        line->clear();
    co_return icon->url;
}

} // namespace IconDropUpload
