// Choosing image files, the client of the active connection, and the upload of a
// dropped image against the loopback Jamf Pro stand-in.
#include "PickerFixture.h"

#include "editor/pickers/IconDropStatus.h"
#include "editor/pickers/IconDropUpload.h"
#include "editor/pickers/JamfIconUpload.h"

#include "platform/ImageDecoder.h"
#include "services/JamfProClient.h"
#include "support/AwaitTask.h"
#include "support/IconTestImages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

class IconUploadTest : public PickerFixture {
protected:
    QString write(const QString& relative, const QByteArray& bytes) {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QString png(const QString& relative) {
        return write(relative, IconTestImages::encoded(IconTestImages::ringOnWhite(), "png"));
    }
    std::optional<QString> drop(const QString& path, bool resize, IconDropStatus* status) {
        return await(IconDropUpload::upload(path, &project, status, resize, *connections, *library));
    }
    QStringList names(const QStringList& paths) {
        QStringList out;
        for (const QString& p : paths)
            out << QDir(dir.path()).relativeFilePath(p);
        return out;
    }
    StubRequest lastUpload() const { return server.requestsTo("/api/v1/icon").last(); }
};

} // namespace

TEST_F(IconUploadTest, FoldersBecomeTheirSortedImagesInPlace) {
    png("one/b.PNG");
    png("one/A.jpg");
    png("one/.c.png");
    write("one/notes.txt", "x");
    png("one/sub/inner.png");
    png("two/z.gif");
    png("two/m.heic");
    const QString loose = png("loose.jpeg");
    const QStringList got =
        JamfIconUpload::imageFiles({dir.filePath("one"), loose, dir.filePath("missing.png"),
                                    dir.filePath("two"), dir.filePath("x.tiff"), dir.filePath("nowhere")});
    EXPECT_EQ(names(got), (QStringList{"one/A.jpg", "one/b.PNG", "loose.jpeg", "missing.png", "two/m.heic",
                                       "two/z.gif"}));
    for (const char* file : {"a.PNG", "a.heic", "a.Jpeg", "a.gif"})
        EXPECT_TRUE(JamfIconUpload::hasImageExtension(file)) << file;
    for (const char* file : {"a.tiff", "a.webp", "a", "png", "a.png.txt"})
        EXPECT_FALSE(JamfIconUpload::hasImageExtension(file)) << file;
}

TEST_F(IconUploadTest, TheActiveClientNeedsAStoredNonEmptySecret) {
    EXPECT_EQ(await(JamfIconUpload::activeClient(*connections)), nullptr);
    connect(server);
    const auto client = await(JamfIconUpload::activeClient(*connections));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->serverURL(), server.baseURL());
    vault.items.insert(mainID, QString());
    EXPECT_EQ(await(JamfIconUpload::activeClient(*connections)), nullptr);
    vault.items.remove(mainID);
    EXPECT_EQ(await(JamfIconUpload::activeClient(*connections)), nullptr);
}

TEST_F(IconUploadTest, ADropIsRefusedWithoutAUsableConnection) {
    IconDropStatus status;
    const QString file = png("logo.png");
    EXPECT_EQ(drop(file, true, &status), std::nullopt);
    EXPECT_EQ(status.message(), "Icon upload needs a Jamf Pro connection");
    EXPECT_TRUE(status.isError());

    connect(server);
    project.setTarget(MDMTarget::jamfSchool);
    EXPECT_EQ(drop(file, true, &status), std::nullopt);
    EXPECT_EQ(status.message(), "Icon upload needs a Jamf Pro connection");

    project.setTarget(MDMTarget::jamfPro);
    vault.items.insert(mainID, QString());
    EXPECT_EQ(drop(file, true, &status), std::nullopt);
    EXPECT_EQ(status.message(), "The active connection has no client secret. Enter it in Settings.");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(IconUploadTest, ADroppedImageIsUploadedRecordedAndItsAddressReturned) {
    connect(server);
    IconDropStatus status;
    status.setMessage(QStringLiteral("an earlier failure"), true);
    QStringList lines;
    QObject::connect(&status, &IconDropStatus::changed,
                     [&] { lines << status.message().value_or(QStringLiteral("<none>")); });
    const std::optional<QString> url = drop(png("Logo.PNG"), true, &status);
    ASSERT_TRUE(url);
    EXPECT_EQ(lines, (QStringList{"Uploading Logo.PNG…", "<none>"}));
    EXPECT_FALSE(status.isError());
    const auto& icon = server.icons.last();
    EXPECT_EQ(icon.name, "Logo.png");
    EXPECT_EQ(icon.mime, "image/png");
    EXPECT_EQ(ImageDecoder::decode(icon.bytes).size(), QSize(512, 512));
    ASSERT_EQ(project.iconLibrary().size(), 1);
    EXPECT_EQ(project.iconLibrary().first().url, *url);
    EXPECT_EQ(project.iconLibrary().first().originalFileName, "Logo.PNG");
    EXPECT_EQ(library->icons(), project.iconLibrary());
}

TEST_F(IconUploadTest, WithoutResizingTheBytesGoAsTheyAreExceptHeicWhichBecomesPng) {
    connect(server);
    const QByteArray jpeg = IconTestImages::encoded(IconTestImages::redDiscOnWhite(), "jpg");
    ASSERT_TRUE(drop(write("Photo.JPEG", jpeg), false, nullptr));
    EXPECT_EQ(server.icons.last().name, "Photo.JPEG");
    EXPECT_EQ(server.icons.last().mime, "image/jpeg");
    EXPECT_EQ(server.icons.last().bytes, jpeg);

    QFile gif(QStringLiteral(TESSELLON_TEST_DATA "/icons/two-halves.gif"));
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    ASSERT_TRUE(drop(write("anim.gif", gif.readAll()), false, nullptr));
    EXPECT_EQ(server.icons.last().mime, "image/gif");

    // HEIC goes as PNG: Jamf Pro does not serve HEIC to the Macs.
    const QByteArray heic = IconTestImages::heic(IconTestImages::ringOnWhite());
    if (heic.isEmpty())
        GTEST_SKIP() << "this libheif has no HEVC encoder to make a fixture with";
    ASSERT_TRUE(drop(write("Banner.heic", heic), false, nullptr));
    EXPECT_EQ(server.icons.last().name, "Banner.png");
    EXPECT_EQ(server.icons.last().mime, "image/png");
    EXPECT_TRUE(server.icons.last().bytes.startsWith("\x89PNG"));
}

TEST_F(IconUploadTest, AFailedDropSaysWhichFileAndWhy) {
    connect(server);
    IconDropStatus status;
    EXPECT_EQ(drop(write("broken.png", "not an image"), true, &status), std::nullopt);
    EXPECT_EQ(status.message(), "broken.png: Could not open image: broken.png");
    EXPECT_TRUE(status.isError());

    server.route("POST", "/api/v1/icon", [](const StubRequest&) { return StubResponse::text("Nope", 500); });
    EXPECT_EQ(drop(png("fine.png"), true, &status), std::nullopt);
    EXPECT_EQ(status.message(), "fine.png: HTTP 500. Nope");
    EXPECT_TRUE(project.iconLibrary().isEmpty());
    EXPECT_TRUE(library->icons().isEmpty());
}

TEST_F(IconUploadTest, ProjectRecordsAreTheSameIconOnlyOnTheSameServer) {
    connect(server);
    // Icon 1 of another server stays when this server's icon 1 arrives.
    const UploadedIcon elsewhere{"1",
                                 "other.png",
                                 "https://other.example.com/i/1",
                                 "other.png",
                                 "https://other.example.com",
                                 QDateTime::currentDateTimeUtc()};
    project.setIconLibrary({elsewhere});
    ASSERT_TRUE(drop(png("first.png"), true, nullptr));
    ASSERT_EQ(project.iconLibrary().size(), 2);
    EXPECT_EQ(project.iconLibrary().first(), elsewhere);
    EXPECT_EQ(project.iconLibrary().last().id, "1");
}
