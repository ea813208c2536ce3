#pragma once

#include <QByteArray>
#include <QString>

// The picture an icon upload sends: the image file fitted into a transparent 512 by
// 512 PNG (JamfProClient::pngDataForUpload), its white background then made
// transparent when asked; an icon whose corners are not opaque white goes on
// unchanged. Throws the conversion's or the remover's failure. Touches no client,
// so it may run on a worker thread.
namespace IconUploadImage {

QByteArray fitted(const QString& filePath, bool removeWhiteBackground);

} // namespace IconUploadImage
