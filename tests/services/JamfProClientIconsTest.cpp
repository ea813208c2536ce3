/*
 * Checks the icon calls of a Jamf Pro client against a stub server: preparing an image, uploading
 * it, looking an icon up and downloading it. An upload takes two requests, a POST that returns an
 * identifier and a GET that describes that icon. The clock and the UUID source are fixed, so time
 * stamps and multipart boundaries are known in advance and a whole request body can be compared.
 * Failures are caught as JamfProError around a direct call or read from a task through failureOf.
 */
#include "JamfProTestSupport.h"

#include "model/Clock.h"
#include "model/Uuid.h"
#include "platform/ImageDecoder.h"
#include "services/JamfProClient.h"
#include "support/IconTestImages.h"
#include "support/JamfProStubServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The UUID source returns this text on each call, which makes it the multipart boundary that the
// tests expect in the header and the body.
const QString boundary = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");

class JamfProClientIconsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::setSource([this] { return now; });
        Uuid::setSource([] { return boundary; });
    }
    // Both sources are shared by the whole process, and the clock's lambda points into this
    // fixture. Left in place, they would reach into the next test.
    void TearDown() override {
        Clock::setSource({});
        Uuid::setSource({});
    }

    std::shared_ptr<JamfProClient> client() {
        return JamfProClient::create(server.baseURL(), server.clientID, server.clientSecret,
                                     JamfProClient::sharedSession());
    }
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString imageFile(const QString& name, const QImage& image, const char* format = "png") {
        return file(name, IconTestImages::encoded(image, format));
    }
    // The one upload the server received.
    StubRequest upload() {
        const QList<StubRequest> uploads = server.requestsTo("/api/v1/icon");
        EXPECT_EQ(uploads.size(), 1);
        // value(0) gives a default request when the list is empty, so a missing upload shows up as
        // failed expectations and not as an access out of range.
        return uploads.value(0);
    }
    // Reads icon 1 only. A test that uploads more than once must first clear the icons and set
    // nextIconID back to 1, or it would see the earlier bytes.
    QByteArray uploadedBytes() { return server.icons.value(1).bytes; }

    QDateTime now = QDateTime(QDate(2026, 2, 3), QTime(4, 5, 6), Qt::UTC);
    QTemporaryDir dir;
    JamfProStubServer server;
};

// Format_RGB32 carries no transparency, so transparent pixels in a result must come from the
// client's own processing.
QImage solid(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST_F(JamfProClientIconsTest, PreparedPngIsTheImageFittedAndCentredOn512) {
    // 1024 by 512 is halved to 512 by 256, which leaves (512 - 256) / 2 = 128 transparent rows
    // above and below. The picture fills rows 128 to 383, and the loop tests both sides of each
    // edge.
    const QImage wide = IconTestImages::decodedPng(
        JamfProClient::pngDataForUpload(imageFile("wide.png", solid(1024, 512, qRgb(0, 128, 255)))));
    ASSERT_EQ(wide.size(), QSize(512, 512));
    EXPECT_TRUE(wide.hasAlphaChannel());
    for (int x : {0, 256, 511}) {
        EXPECT_EQ(qAlpha(wide.pixel(x, 0)), 0);
        EXPECT_EQ(qAlpha(wide.pixel(x, 127)), 0);
        EXPECT_EQ(wide.pixel(x, 128), qRgba(0, 128, 255, 255));
        EXPECT_EQ(wide.pixel(x, 383), qRgba(0, 128, 255, 255));
        EXPECT_EQ(qAlpha(wide.pixel(x, 384)), 0);
        EXPECT_EQ(qAlpha(wide.pixel(x, 511)), 0);
    }

    // A small image is enlarged, not just centred: 100 by 100 grows by 5.12 to fill the square, so
    // even the corners have its colour.
    const QImage small = IconTestImages::decodedPng(
        JamfProClient::pngDataForUpload(imageFile("small.png", solid(100, 100, qRgb(200, 10, 10)))));
    for (QPoint p : {QPoint(0, 0), QPoint(511, 0), QPoint(0, 511), QPoint(511, 511), QPoint(256, 256)})
        EXPECT_EQ(small.pixel(p), qRgba(200, 10, 10, 255));
}

TEST_F(JamfProClientIconsTest, PreparingSomethingThatIsNoImageNamesTheFile) {
    // The second entry is a PNG that claims 40000 by 40000 pixels. It must be refused with the
    // same message as a file of plain words.
    const struct {
        QString name;
        QByteArray bytes;
    } cases[] = {{"notes.txt", "just words"}, {"huge.png", IconTestImages::pngClaiming(40000, 40000)}};
    for (const auto& c : cases) {
        const QString path = file(c.name, c.bytes);
        try {
            JamfProClient::pngDataForUpload(path);
            // Without this line a call that throws nothing would pass unnoticed.
            ADD_FAILURE() << "no failure for " << c.name.toStdString();
        } catch (const JamfProError& e) {
            EXPECT_EQ(e.message(), "Could not open image: " + c.name);
        }
    }
    // A missing file gives the same message, with the file name alone and not its folder.
    EXPECT_EQ(failureOf(client()->uploadIcon(dir.filePath("missing.png"), true, false)),
              "Could not open image: missing.png");
}

TEST_F(JamfProClientIconsTest, UploadSendsTheMultipartFormByteForByte) {
    // The length is given because the bytes contain a zero; a plain C string would end there,
    // after 6 of the 12 bytes.
    const UploadedIcon icon = await(client()->uploadIcon(QByteArray("\x89PNG\r\n\0bytes", 12), "Logo.png",
                                                         "image/png", "Logo original.png"));
    const StubRequest request = upload();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("content-type"), "multipart/form-data; boundary=" + boundary.toLatin1());
    EXPECT_EQ(request.header("accept"), "application/json");
    EXPECT_EQ(request.header("authorization"), "Bearer " + server.lastToken.toLatin1());
    // An empty line ends the part's headers. The line break after the image bytes belongs to the
    // closing boundary and not to the file, and two more dashes mark the end of the form.
    EXPECT_EQ(request.body, "--" + boundary.toLatin1() +
                                "\r\n"
                                "Content-Disposition: form-data; name=\"file\"; filename=\"Logo.png\"\r\n"
                                "Content-Type: image/png\r\n"
                                "\r\n" +
                                QByteArray("\x89PNG\r\n\0bytes", 12) + "\r\n--" + boundary.toLatin1() +
                                "--\r\n");

    // The new icon is then described with a second request.
    ASSERT_EQ(server.requestsTo("/api/v1/icon/1").size(), 1);
    // The record joins several sources: the identifier, name and address from the server, the
    // original file name from the caller, the normalized base address, and the time from the fixed
    // clock.
    EXPECT_EQ(icon, (UploadedIcon{"1", "Logo.png", server.iconURL(1), "Logo original.png",
                                  JamfProClient::normalize(server.baseURL()), now}));
}

TEST_F(JamfProClientIconsTest, FileNameCannotBreakThePartHeader) {
    // A quotation mark, backslash or line break could end the filename field early. They are sent
    // as %22, %5C and %0D%0A, while é stays as its two UTF-8 bytes.
    const QString hostile = QStringLiteral("a\"b\\c\r\nContent-Type: text/html é.png");
    const UploadedIcon icon = await(client()->uploadIcon("x", hostile, "image/png", hostile));
    const QByteArray body = upload().body;
    EXPECT_TRUE(body.contains("filename=\"a%22b%5Cc%0D%0AContent-Type: text/html \xC3\xA9.png\"\r\n"))
        << body.toStdString();
    // Only the real header follows a line break; the Content-Type text inside the name stays
    // within the quoted field.
    EXPECT_EQ(body.count("\r\nContent-Type: "), 1);
    // The escaping applies to the header alone, so the record keeps the name as it was given.
    EXPECT_EQ(icon.originalFileName, hostile);
    // A percent sign isn't escaped, so 100%.png goes out unchanged.
    EXPECT_TRUE(
        JamfProClient::multipartBody("B", "100%.png", "image/png", "")
            .startsWith("--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"100%.png\"\r\n"));
}

TEST_F(JamfProClientIconsTest, FileUploadPicksNameAndMediaTypeByTheResizeRule) {
    const QByteArray jpeg = IconTestImages::encoded(solid(40, 20, qRgb(0, 0, 255)), "jpeg");
    const QByteArray webp = IconTestImages::encoded(solid(40, 20, qRgb(0, 0, 255)), "webp");
    // Without resizing, the name and bytes stay as they are and the extension picks the type in
    // any letter case; webp and a missing extension are sent as image/png. With resizing, only the
    // last extension is replaced, so my.icon.v2.webp becomes my.icon.v2.png.
    const struct {
        QString name;
        QByteArray bytes;
        bool resize;
        QByteArray mime;
        QString sentName;
    } cases[] = {
        {"Photo.JPG", jpeg, false, "image/jpeg", "Photo.JPG"},
        {"Photo.JPG", jpeg, true, "image/png", "Photo.png"},
        {"anim.gif", "GIF89a-not-read", false, "image/gif", "anim.gif"},
        {"Sticker.webp", webp, false, "image/png", "Sticker.webp"},
        {"noextension", "raw", false, "image/png", "noextension"},
        {"my.icon.v2.webp", webp, true, "image/png", "my.icon.v2.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + (c.resize ? " resized" : " unchanged"));
        // Each case has to produce icon 1 again, because the checks below look it up under that
        // number.
        server.icons.clear();
        server.nextIconID = 1;
        server.clearRequests();
        const UploadedIcon icon = await(client()->uploadIcon(file(c.name, c.bytes), c.resize, true));
        EXPECT_EQ(server.icons.value(1).mime, c.mime);
        EXPECT_EQ(server.icons.value(1).name, c.sentName);
        EXPECT_EQ(icon.originalFileName, c.name);
        if (c.resize) {
            EXPECT_EQ(IconTestImages::decodedPng(uploadedBytes()).size(), QSize(512, 512));
        } else {
            EXPECT_EQ(uploadedBytes(), c.bytes); // removal is ignored without resizing
        }
    }
}

TEST_F(JamfProClientIconsTest, WhiteBackgroundIsRemovedOnlyWhereThereIsOne) {
    await(client()->uploadIcon(imageFile("disc.png", IconTestImages::redDiscOnWhite()), true, true));
    QImage sent = IconTestImages::decodedPng(uploadedBytes());
    // The white near the corner has become transparent, while the centre of the disc keeps its
    // full red.
    EXPECT_EQ(qAlpha(sent.pixel(5, 5)), 0);
    EXPECT_EQ(sent.pixel(256, 256), qRgba(255, 0, 0, 255));

    // Nothing white to remove: the prepared image goes up unchanged.
    server.icons.clear();
    server.nextIconID = 1;
    const QString blue = imageFile("blue.png", solid(64, 64, qRgb(0, 0, 255)));
    await(client()->uploadIcon(blue, true, true));
    // Compares with a second preparation of the same file, so it also relies on equal images being
    // encoded to equal bytes.
    EXPECT_EQ(uploadedBytes(), JamfProClient::pngDataForUpload(blue));
}

TEST_F(JamfProClientIconsTest, UploadReplyMustNameTheIcon) {
    // A whole number or a non-empty text is accepted, so 17 and "17" both give "17". A fraction,
    // an empty text, a missing field or an array is refused, and an error status is reported with
    // the reply's body.
    const struct {
        QByteArray reply;
        int status;
        QString expected; // the failure, or "" when the icon 17 is described next
    } cases[] = {
        {R"({"id":17})", 201, ""},
        {R"({"id":"17"})", 200, ""},
        {R"({"url":"https://x/1"})", 201, "Upload succeeded, but Jamf Pro did not return an icon ID."},
        {R"({"id":""})", 201, "Upload succeeded, but Jamf Pro did not return an icon ID."},
        {R"({"id":1.5})", 201, "Upload succeeded, but Jamf Pro did not return an icon ID."},
        {R"([17])", 201, "Upload succeeded, but Jamf Pro did not return an icon ID."},
        {R"({"httpStatus":413})", 413, R"(HTTP 413. {"httpStatus":413})"},
    };
    // The replaced POST route only returns a reply and stores nothing, so icon 17 must exist
    // beforehand for the lookup that follows.
    server.icons.insert(17, {"seventeen.png", "image/png", "x"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        // Makes the count of lookups start at zero for each case, so that exactly one can be
        // expected.
        server.clearRequests();
        // The handler holds the loop variable by reference, which works because each upload is
        // awaited before the loop moves on.
        server.route("POST", "/api/v1/icon",
                     [&](const StubRequest&) { return StubResponse::json(c.reply, c.status); });
        if (c.expected.isEmpty()) {
            const UploadedIcon icon = await(client()->uploadIcon("x", "a.png", "image/png", "a.png"));
            EXPECT_EQ(icon.id, "17");
            EXPECT_EQ(icon.name, "seventeen.png");
            EXPECT_EQ(server.requestsTo("/api/v1/icon/17").size(), 1);
        } else {
            EXPECT_EQ(failureOf(client()->uploadIcon("x", "a.png", "image/png", "a.png")), c.expected);
        }
    }
}

TEST_F(JamfProClientIconsTest, DescribingAnIcon) {
    server.routePrefix("GET", "/api/v1/icon/", [this](const StubRequest& r) {
        // Every reply but the 401 needs an authorised request, so the results below also show that
        // lookups send their token.
        if (!server.authorised(r))
            return StubResponse::json("{}", 401);
        if (r.path() == "/api/v1/icon/3")
            return StubResponse::json(R"({"id":3,"url":"https://cdn.example.com/icons/three%20x.png"})");
        if (r.path() == "/api/v1/icon/4")
            return StubResponse::json(R"({"id":4,"name":"","url":""})");
        if (r.path() == "/api/v1/icon/a%2Fb")
            return StubResponse::json(R"({"url":"https://cdn.example.com/ab.png","name":"ab"})");
        if (r.path() == "/api/v1/icon/7")
            return StubResponse::json(R"({"id":"seven","url":"https://cdn.example.com/7.png"})");
        if (r.path() == "/api/v1/icon/8")
            return StubResponse::text("boom", 500);
        return StubResponse::json("{}", 404);
    });
    const IconReference three = await(client()->icon("3"));
    // The reply has no name, so it is taken from the end of the address and decoded: three%20x.png
    // becomes three x.png. The address itself stays encoded.
    EXPECT_EQ(three, (IconReference{"3", "https://cdn.example.com/icons/three%20x.png", "three x.png"}));
    // An empty address counts as missing, and the message names status 200 because the request
    // itself succeeded.
    EXPECT_EQ(failureOf(client()->icon("4")), "HTTP 200. Icon lookup did not return a URL.");
    EXPECT_EQ(failureOf(client()->icon("9")), "HTTP 404. {}");
    // A text identifier stays one path segment.
    EXPECT_EQ(await(client()->icon("a/b")).id, "a/b");

    // Probing: 404 and a reply without an address mean no icon; other failures fail.
    EXPECT_EQ(await(client()->iconIfExists(9)), std::nullopt);
    EXPECT_EQ(await(client()->iconIfExists(4)), std::nullopt);
    EXPECT_EQ(await(client()->iconIfExists(3))->name, "three x.png");
    // When the reply has an identifier of its own, that one is used and not the number asked for.
    EXPECT_EQ(await(client()->iconIfExists(7))->id, "seven");
    EXPECT_EQ(failureOf(client()->iconIfExists(8)), "HTTP 500. boom");
}

TEST_F(JamfProClientIconsTest, DownloadIsAPlainGetOfAWebAddress) {
    server.icons.insert(5, {"five.png", "image/png", "FIVE"});
    EXPECT_EQ(await(client()->downloadImage(server.iconURL(5))), "FIVE");
    const StubRequest get = server.requests().last();
    EXPECT_FALSE(get.hasHeader("authorization"));
    EXPECT_FALSE(get.hasHeader("accept"));
    // No token was even requested, so a download skips authentication altogether.
    EXPECT_EQ(server.tokenRequests().size(), 0);

    server.route("GET", "/forbidden.png",
                 [](const StubRequest&) { return StubResponse::text("go away", 403); });
    // Unlike the uploads and lookups above, a failed download reports the status alone and leaves
    // out the reply's text.
    EXPECT_EQ(failureOf(client()->downloadImage(server.baseURL() + "/forbidden.png")), "HTTP 403.");
    // A local file, another protocol, plain words, a path without a host and an empty text all end
    // in the same message.
    for (const char* address :
         {"file:///etc/passwd", "ftp://127.0.0.1/icon.png", "not a url", "/icon.png", ""})
        EXPECT_EQ(failureOf(client()->downloadImage(QString::fromLatin1(address))), "Invalid Jamf Pro URL.")
            << address;
}
