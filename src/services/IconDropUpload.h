#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <optional>

class IconDropStatus;
class IconLibraryStore;
class JamfProConnections;
class ProjectModel;

// The upload of one image file dropped on an item or a drop zone: sent to the
// active Jamf Pro server as an icon (resized to a 512 × 512 PNG when `resize`
// is on), recorded in the project's and the application's icon library, and
// reported through `status` (which may be null). Returns the icon's address,
// or none after any failure, which the status then names. Never throws.
namespace IconDropUpload {

QCoro::Task<std::optional<QString>> uploadDroppedIcon(QString filePath, QPointer<ProjectModel> model,
                                                      QPointer<IconDropStatus> status, bool resize,
                                                      JamfProConnections& connections,
                                                      IconLibraryStore& library);

// The lower-case extensions taken as images: png, jpg, jpeg, gif, heic.
bool isImageFile(const QString& filePath);

} // namespace IconDropUpload
