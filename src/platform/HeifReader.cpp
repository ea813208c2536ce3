#include "platform/HeifReader.h"

#include <QColorSpace>

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace {

void initialiseOnce() {
    // Loads libheif's codec plug-ins; reference counted, so one call for the process
    // that is never undone is enough.
    static const bool initialised = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)initialised;
}

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};

} // namespace

bool HeifReader::canRead(const QByteArray& bytes) {
    initialiseOnce();
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    return heif_check_filetype(data, int(qMin<qsizetype>(bytes.size(), 64))) == heif_filetype_yes_supported;
}

QImage HeifReader::read(const QByteArray& bytes, bool applyTransformations, qint64 maxPixels) {
    initialiseOnce();
    if (bytes.isEmpty())
        return {};
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    if (!context)
        return {};
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()),
                                                   nullptr)
            .code != heif_error_Ok)
        return {};

    heif_image_handle* rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, HandleFree> handle(rawHandle);

    const qint64 width = heif_image_handle_get_width(handle.get());
    const qint64 height = heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0 || width * height > maxPixels)
        return {};

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(heif_decoding_options_alloc());
    options->ignore_transformations = applyTransformations ? 0 : 1;

    heif_image* rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get())
            .code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, ImageFree> image(rawImage);

    const int outWidth = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int outHeight = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!plane || outWidth <= 0 || outHeight <= 0 || qint64(outWidth) * outHeight > maxPixels)
        return {};

    const bool premultiplied = alpha && heif_image_is_premultiplied_alpha(image.get()) != 0;
    const QImage::Format format = !alpha          ? QImage::Format_RGB888
                                  : premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                  : QImage::Format_RGBA8888;
    QImage result(outWidth, outHeight, format);
    if (result.isNull())
        return {};
    const size_t rowBytes = size_t(outWidth) * (alpha ? 4 : 3);
    for (int y = 0; y < outHeight; ++y)
        std::memcpy(result.scanLine(y), plane + qsizetype(y) * stride, rowBytes);

    if (const size_t profileSize = heif_image_handle_get_raw_color_profile_size(handle.get());
        profileSize > 0) {
        QByteArray icc(qsizetype(profileSize), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(handle.get(), icc.data()).code == heif_error_Ok)
            result.setColorSpace(QColorSpace::fromIccProfile(icc));
    }
    return result;
}
