#include "platform/HeifReader.h"

#include "platform/LazyLibrary.h"

#include <QColorSpace>

#include <libheif/heif.h>

#include <cstring>
#include <memory>

namespace {

// libheif and the codec libraries under it (x265, aom, dav1d, de265) are loaded
// the first time an image needs them rather than at start-up: their start-up code
// alone cost every launch more than the rest of the program's libraries.
struct Heif {
#define HEIF_FUNCTION(name) decltype(&::name) name = nullptr;
    HEIF_FUNCTION(heif_init)
    HEIF_FUNCTION(heif_check_filetype)
    HEIF_FUNCTION(heif_context_alloc)
    HEIF_FUNCTION(heif_context_free)
    HEIF_FUNCTION(heif_context_read_from_memory_without_copy)
    HEIF_FUNCTION(heif_context_get_primary_image_handle)
    HEIF_FUNCTION(heif_image_handle_release)
    HEIF_FUNCTION(heif_image_handle_get_width)
    HEIF_FUNCTION(heif_image_handle_get_height)
    HEIF_FUNCTION(heif_image_handle_has_alpha_channel)
    HEIF_FUNCTION(heif_image_handle_get_raw_color_profile_size)
    HEIF_FUNCTION(heif_image_handle_get_raw_color_profile)
    HEIF_FUNCTION(heif_decoding_options_alloc)
    HEIF_FUNCTION(heif_decoding_options_free)
    HEIF_FUNCTION(heif_decode_image)
    HEIF_FUNCTION(heif_image_release)
    HEIF_FUNCTION(heif_image_get_width)
    HEIF_FUNCTION(heif_image_get_height)
    HEIF_FUNCTION(heif_image_get_plane_readonly)
    HEIF_FUNCTION(heif_image_is_premultiplied_alpha)
#undef HEIF_FUNCTION
    bool loaded = false;
};

// The library with every function resolved and its plug-ins initialised, once for
// the process; `loaded` is false when it is missing or lacks a function.
const Heif& heif() {
    static const Heif library = [] {
        Heif h;
        LazyLibrary lib(QStringLiteral("heif"), 1);
#define HEIF_RESOLVE(name) lib.resolve(h.name, #name);
        HEIF_RESOLVE(heif_init)
        HEIF_RESOLVE(heif_check_filetype)
        HEIF_RESOLVE(heif_context_alloc)
        HEIF_RESOLVE(heif_context_free)
        HEIF_RESOLVE(heif_context_read_from_memory_without_copy)
        HEIF_RESOLVE(heif_context_get_primary_image_handle)
        HEIF_RESOLVE(heif_image_handle_release)
        HEIF_RESOLVE(heif_image_handle_get_width)
        HEIF_RESOLVE(heif_image_handle_get_height)
        HEIF_RESOLVE(heif_image_handle_has_alpha_channel)
        HEIF_RESOLVE(heif_image_handle_get_raw_color_profile_size)
        HEIF_RESOLVE(heif_image_handle_get_raw_color_profile)
        HEIF_RESOLVE(heif_decoding_options_alloc)
        HEIF_RESOLVE(heif_decoding_options_free)
        HEIF_RESOLVE(heif_decode_image)
        HEIF_RESOLVE(heif_image_release)
        HEIF_RESOLVE(heif_image_get_width)
        HEIF_RESOLVE(heif_image_get_height)
        HEIF_RESOLVE(heif_image_get_plane_readonly)
        HEIF_RESOLVE(heif_image_is_premultiplied_alpha)
#undef HEIF_RESOLVE
        if (!lib.complete())
            return Heif();
        // Loads libheif's codec plug-ins; reference counted, so one call for the
        // process that is never undone is enough. The library stays loaded.
        h.heif_init(nullptr);
        h.loaded = true;
        return h;
    }();
    return library;
}

struct ContextFree {
    void operator()(heif_context* c) const { heif().heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif().heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif().heif_image_release(i); }
};
struct OptionsFree {
    void operator()(heif_decoding_options* o) const { heif().heif_decoding_options_free(o); }
};

} // namespace

bool HeifReader::canRead(const QByteArray& bytes) {
    const Heif& h = heif();
    if (!h.loaded)
        return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    return h.heif_check_filetype(data, int(qMin<qsizetype>(bytes.size(), 64))) == heif_filetype_yes_supported;
}

QImage HeifReader::read(const QByteArray& bytes, bool applyTransformations, qint64 maxPixels) {
    const Heif& h = heif();
    if (!h.loaded || bytes.isEmpty())
        return {};
    std::unique_ptr<heif_context, ContextFree> context(h.heif_context_alloc());
    if (!context)
        return {};
    if (h.heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()),
                                                     nullptr)
            .code != heif_error_Ok)
        return {};

    heif_image_handle* rawHandle = nullptr;
    if (h.heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, HandleFree> handle(rawHandle);

    const qint64 width = h.heif_image_handle_get_width(handle.get());
    const qint64 height = h.heif_image_handle_get_height(handle.get());
    if (width <= 0 || height <= 0 || width * height > maxPixels)
        return {};

    const bool alpha = h.heif_image_handle_has_alpha_channel(handle.get()) != 0;
    std::unique_ptr<heif_decoding_options, OptionsFree> options(h.heif_decoding_options_alloc());
    options->ignore_transformations = applyTransformations ? 0 : 1;

    heif_image* rawImage = nullptr;
    if (h.heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get())
            .code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, ImageFree> image(rawImage);

    const int outWidth = h.heif_image_get_width(image.get(), heif_channel_interleaved);
    const int outHeight = h.heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane = h.heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!plane || outWidth <= 0 || outHeight <= 0 || qint64(outWidth) * outHeight > maxPixels)
        return {};

    const bool premultiplied = alpha && h.heif_image_is_premultiplied_alpha(image.get()) != 0;
    const QImage::Format format = !alpha          ? QImage::Format_RGB888
                                  : premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                  : QImage::Format_RGBA8888;
    QImage result(outWidth, outHeight, format);
    if (result.isNull())
        return {};
    const size_t rowBytes = size_t(outWidth) * (alpha ? 4 : 3);
    for (int y = 0; y < outHeight; ++y)
        std::memcpy(result.scanLine(y), plane + qsizetype(y) * stride, rowBytes);

    if (const size_t profileSize = h.heif_image_handle_get_raw_color_profile_size(handle.get());
        profileSize > 0) {
        QByteArray icc(qsizetype(profileSize), Qt::Uninitialized);
        if (h.heif_image_handle_get_raw_color_profile(handle.get(), icc.data()).code == heif_error_Ok)
            result.setColorSpace(QColorSpace::fromIccProfile(icc));
    }
    return result;
}
