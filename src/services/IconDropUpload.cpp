#include "IconDropUpload.h"

#include "IconDropStatus.h"
#include "IconLibraryStore.h"
#include "IconUploadController.h"
#include "JamfProClient.h"
#include "JamfProConnections.h"

#include "model/ProjectModel.h"
#include "model/UserFacingError.h"

#include <QFileInfo>

namespace IconDropUpload {

bool isImageFile(const QString& filePath) {
    static const QStringList extensions{"png", "jpg", "jpeg", "gif", "heic"};
    return extensions.contains(QFileInfo(filePath).suffix().toLower());
}

QCoro::Task<std::optional<QString>> uploadDroppedIcon(QString filePath, QPointer<ProjectModel> model,
                                                      QPointer<IconDropStatus> status, bool resize,
                                                      JamfProConnections& connections,
                                                      IconLibraryStore& library) {
    auto fail = [&status](const QString& text) {
        if (status)
            status->fail(text);
    };
    if (!model || model->target() == MDMTarget::jamfSchool || !connections.active()) {
        fail(QStringLiteral("Icon upload needs a Jamf Pro connection"));
        co_return std::nullopt;
    }
    const std::shared_ptr<JamfProClient> client = co_await connections.activeClient();
    if (!client) {
        fail(QStringLiteral("The active connection has no client secret. Enter it in Settings."));
        co_return std::nullopt;
    }
    const QString name = QFileInfo(filePath).fileName();
    const quint64 ticket = status ? status->uploading(name) : 0;
    UploadedIcon icon;
    try {
        icon = co_await client->uploadIcon(filePath, resize, false);
    } catch (const std::exception& error) {
        fail(name + QStringLiteral(": ") + userFacingText(error));
        co_return std::nullopt;
    }
    if (model)
        IconUploadController::insert(icon, *model, library);
    else
        library.insert(icon);
    if (status)
        status->finish(ticket);
    co_return icon.url;
}

} // namespace IconDropUpload
