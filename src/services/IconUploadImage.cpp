/*
 * Converts an image file to PNG bytes for upload, then removes the white background on request.
 */
#include "IconUploadImage.h"

#include "services/IconBackgroundRemover.h"
#include "services/JamfProClient.h"

namespace IconUploadImage {

QByteArray fitted(const QString& filePath, bool removeWhiteBackground) {
    const QByteArray png = JamfProClient::pngDataForUpload(filePath);
    if (!removeWhiteBackground)
        return png;
    try {
        return IconBackgroundRemover::removingWhiteBackground(png);
    } catch (const IconBackgroundRemover::Failure& failure) {
        if (failure.kind() != IconBackgroundRemover::Failure::Kind::noWhiteBackground)
            throw;
    }
    // Reached only when the remover reported no white background; png still holds the converted
    // picture.
    return png;
}

} // namespace IconUploadImage
