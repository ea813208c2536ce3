#pragma once

#include "model/UploadedIcon.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class JamfProClient;

// The file and image work behind the icon library sheet's actions.
namespace IconLibraryActions {

// The icon's name without its extension (from the last full stop on), followed by
// " (transparent).png".
QString transparentFileName(const QString& iconName);

// Downloads the icon's image, makes its white background transparent and uploads
// the result as a new icon (the source icon stays as it is); the new icon's record.
// Throws the download's, the remover's and the upload's errors.
QCoro::Task<UploadedIcon> transparentCopy(std::shared_ptr<JamfProClient> client, UploadedIcon icon);

// Writes the icons as CSV (UTF-8, no byte-order mark) to `path`, replacing the file
// atomically; the reason when it could not be written.
std::optional<QString> exportCSV(const QString& path, const QList<UploadedIcon>& icons);

} // namespace IconLibraryActions
