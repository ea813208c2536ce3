// The icon requests of JamfProClient: look-up, probe, upload, download and the
// preparation of an image for upload.
#include "services/JamfProClient.h"

#include "model/Clock.h"
#include "model/Uuid.h"
#include "platform/ImageDecoder.h"
#include "services/IconBackgroundRemover.h"
#include "services/IconUploadImage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkRequest>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// pngDataForUpload takes both its canvas and its scale from this value, but its error text spells
// out 512x512 separately, so the two must change together.
constexpr int uploadSide = 512;

// Malformed JSON throws, while a valid top-level array such as [1] returns an empty object with
// isObject set to false. Callers need the flag to tell that case from a real but empty object.
QJsonObject parsedObject(const QByteArray& body, bool& isObject) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw JamfProError::json(error.errorString());
    isObject = doc.isObject();
    return doc.object();
}

// An integral number gives its decimal text, a non-empty text itself, anything else none.
std::optional<QString> idString(const QJsonValue& value) {
    if (value.isString() && !value.toString().isEmpty())
        return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        // The floor test rejects fractions such as 12.5, and 42.0 becomes "42". The limit lies
        // just below 2^53, so an accepted double holds its integer exactly and the cast to qint64
        // cannot overflow.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) <= 9.0e15)
            return QString::number(qint64(d));
    }
    return std::nullopt;
}

// The reference of an icon description, or none when it has no usable address.
std::optional<IconReference> reference(const QJsonObject& object, bool isObject, const QString& askedFor) {
    const QJsonValue url = object.value(QLatin1String("url"));
    if (!isObject || !url.isString() || url.toString().isEmpty())
        return std::nullopt;
    IconReference ref;
    ref.url = url.toString();
    // The server's own id wins; the requested one fills in when the reply has none, an empty text
    // or a fraction.
    ref.id = idString(object.value(QLatin1String("id"))).value_or(askedFor);
    const QJsonValue name = object.value(QLatin1String("name"));
    if (name.isString() && !name.toString().isEmpty()) {
        ref.name = name.toString();
    } else {
        // Without a name, the last path segment serves: an address ending in /icons/My%20App.png
        // gives "My App.png". An address that does not parse strictly leaves the name empty
        // instead of failing the look-up.
        const QUrl parsed(ref.url, QUrl::StrictMode);
        ref.name = parsed.isValid() ? parsed.fileName(QUrl::FullyDecoded) : QString();
    }
    return ref;
}

// The comparison is exact, so the caller must pass the extension in lower case.
QString mimeForUnchangedFile(const QString& extension) {
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (extension == QLatin1String("gif"))
        return QStringLiteral("image/gif");
    return QStringLiteral("image/png");
}

} // namespace

// The data is copied in unescaped, so the boundary must not occur in it, and the request's
// Content-Type header must name the same boundary.
QByteArray JamfProClient::multipartBody(const QByteArray& boundary, const QString& fileName,
                                        const QByteArray& mime, const QByteArray& data) {
    // A quotation mark would end the quoted value and a line break start a header of
    // the sender's choosing; they and the backslash are percent-encoded, as browsers do.
    QByteArray name = fileName.toUtf8();
    // Replacing bytes after the UTF-8 conversion is sound because these ASCII values never occur
    // inside a multi-byte character.
    name.replace('"', "%22");
    name.replace('\\', "%5C");
    name.replace('\r', "%0D");
    name.replace('\n', "%0A");
    QByteArray body;
    // The boundary is written twice and the fixed text takes 88 bytes, so 128 leaves room and the
    // image is appended without the buffer growing.
    body.reserve(data.size() + name.size() + mime.size() + 2 * boundary.size() + 128);
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"file\"; filename=\"" + name + "\"\r\n";
    body += "Content-Type: " + mime + "\r\n\r\n";
    body += data;
    // The leading line break belongs to the delimiter, not to the file's bytes; the two dashes
    // after the boundary mark the end of the form.
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

QCoro::Task<IconReference> JamfProClient::icon(QString id) {
    // The coroutine frame holds only a raw this, so the shared pointer must live in a local across
    // the suspension. It also means the client has to be owned by a shared pointer.
    const auto self = shared_from_this();
    const QUrl url = authorisedURL(QStringLiteral("/api/v1/icon/") + pathSegment(id));
    const Reply reply = co_await authorised(QByteArrayLiteral("GET"), url);
    if (reply.status != 200)
        throw httpError(reply.status, reply.body);
    bool isObject = false;
    const QJsonObject object = parsedObject(reply.body, isObject);
    const std::optional<IconReference> ref = reference(object, isObject, id);
    // A 200 reply without a usable address is an error here, whereas iconIfExists answers none for
    // the same reply.
    if (!ref)
        throw JamfProError::http(reply.status, QStringLiteral("Icon lookup did not return a URL."));
    co_return *ref;
}

QCoro::Task<std::optional<IconReference>> JamfProClient::iconIfExists(int id,
                                                                      std::shared_ptr<RequestGroup> group) {
    const auto self = shared_from_this();
    const QString number = QString::number(id);
    const QUrl url = authorisedURL(QStringLiteral("/api/v1/icon/") + number);
    const Reply reply = co_await authorised(QByteArrayLiteral("GET"), url, {}, std::nullopt, group);
    // This test must precede the general status check, which would turn a missing icon into an
    // exception.
    if (reply.status == 404)
        co_return std::nullopt;
    if (reply.status != 200)
        throw httpError(reply.status, reply.body);
    bool isObject = false;
    const QJsonObject object = parsedObject(reply.body, isObject);
    co_return reference(object, isObject, number);
}

// Works in two requests: the POST need only yield an id, and icon() then fetches the name and
// address. If that second request fails, the exception reaches the caller although the server has
// already accepted the upload.
QCoro::Task<UploadedIcon> JamfProClient::uploadIcon(QByteArray data, QString fileName, QString mime,
                                                    QString originalFileName) {
    const auto self = shared_from_this();
    const QUrl url = authorisedURL(QStringLiteral("/api/v1/icon"));
    const QByteArray boundary = Uuid::make().toLatin1();
    Headers headers;
    headers.append({QByteArrayLiteral("Content-Type"), "multipart/form-data; boundary=" + boundary});
    const QByteArray body = multipartBody(boundary, fileName, mime.toUtf8(), data);
    const Reply reply = co_await authorised(QByteArrayLiteral("POST"), url, headers, body);
    if (reply.status != 200 && reply.status != 201)
        throw httpError(reply.status, reply.body);
    bool isObject = false;
    const QJsonObject object = parsedObject(reply.body, isObject);
    const std::optional<QString> id = isObject ? idString(object.value(QLatin1String("id"))) : std::nullopt;
    if (!id)
        throw JamfProError::noIconID();
    const IconReference ref = co_await icon(*id);
    // The name comes from the server's description and may differ from the local originalFileName,
    // so both are kept. The values are positional, and swapped texts would still compile.
    co_return UploadedIcon{ref.id, ref.name, ref.url, originalFileName, serverURL(), Clock::now()};
}

// Prepares the bytes, name and type in one of three ways, then hands them to the other overload.
// removeWhiteBackground has an effect only together with resize. Reading and conversion run before
// the first suspension and so block the calling thread.
QCoro::Task<UploadedIcon> JamfProClient::uploadIcon(QString filePath, bool resize,
                                                    bool removeWhiteBackground) {
    const auto self = shared_from_this();
    const QFileInfo info(filePath);
    const QString original = info.fileName();
    QByteArray data;
    QString fileName;
    QString mime;
    if (resize) {
        data = IconUploadImage::fitted(filePath, removeWhiteBackground);
        // Only the last suffix is replaced, so logo.v2.jpg is sent as logo.v2.png to match the new
        // bytes, while original keeps the name on disk.
        fileName = info.completeBaseName() + QStringLiteral(".png");
        mime = QStringLiteral("image/png");
    } else if (info.suffix().toLower() == QLatin1String("heic")) {
        // Jamf Pro shows no HEIC: the picture goes as a PNG of its own size.
        const QImage image = ImageDecoder::decodeFile(filePath, ImageDecoder::Orientation::applied);
        if (image.isNull())
            throw JamfProError::imageConversion(QStringLiteral("Could not open image: ") + original);
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, "png").write(image) || data.isEmpty())
            throw JamfProError::imageConversion(QStringLiteral("Failed to convert image to PNG: ") +
                                                original);
        fileName = info.completeBaseName() + QStringLiteral(".png");
        mime = QStringLiteral("image/png");
    } else {
        // The type follows from the suffix alone; the content is not inspected.
        mime = mimeForUnchangedFile(info.suffix().toLower());
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            throw JamfProError::imageConversion(file.errorString()); // the platform's own text
        data = file.readAll();
        fileName = original;
    }
    co_return co_await uploadIcon(data, fileName, mime, original);
}

QCoro::Task<QByteArray> JamfProClient::downloadImage(QString address) {
    const auto self = shared_from_this();
    // Only web addresses: a file: or other scheme would read something that is not
    // the server's icon.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw JamfProError::invalidURL();
    // Goes through perform, not authorised, because the address may point to any host and must not
    // receive the token. The image bounds also allow a larger answer than the API default.
    const Reply reply = co_await perform(session(), QNetworkRequest(url), QByteArrayLiteral("GET"),
                                         std::nullopt, nullptr, imageBounds());
    if (reply.status != 200)
        throw JamfProError::http(reply.status, QString());
    co_return reply.body;
}

QByteArray JamfProClient::pngDataForUpload(const QString& filePath) {
    const QString name = QFileInfo(filePath).fileName();
    const QImage image = ImageDecoder::decodeFile(filePath, ImageDecoder::Orientation::applied);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw JamfProError::imageConversion(QStringLiteral("Could not open image: ") + name);

    const QString failed = QStringLiteral("Failed to convert image to 512x512 PNG: ") + name;
    // QImage reports a failed allocation as a null image, and its new pixels are uninitialised,
    // hence the check and the transparent fill before drawing.
    QImage canvas(uploadSide, uploadSide, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        throw JamfProError::imageConversion(failed);
    canvas.fill(Qt::transparent);
    // The smaller ratio makes the whole image fit: 1024 by 256 gives min(0.5, 2) = 0.5, so 512 by
    // 128 drawn at x 0, y 192. Smaller images are enlarged the same way.
    const double scale = std::min(double(uploadSide) / image.width(), double(uploadSide) / image.height());
    const double width = image.width() * scale;
    const double height = image.height() * scale;
    const QRectF target((uploadSide - width) / 2, (uploadSide - height) / 2, width, height);
    {
        // The enclosing block destroys the painter, which ends painting before the canvas is
        // encoded.
        QPainter painter(&canvas);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(canvas) || png.isEmpty())
        throw JamfProError::imageConversion(failed);
    return png;
}
