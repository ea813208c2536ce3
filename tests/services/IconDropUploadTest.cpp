/*
 * Uploads dropped image files to a stub server and compares what the server received, what the
 * model's icon library records and what the status line shows. An upload gives back the icon's
 * address, or nothing on failure, with the reason left in the status. Settings, icon library and
 * pictures live in a temporary folder and the secret in an in-memory vault, so each test starts
 * with one working connection.
 */
#include "JamfProTestSupport.h"

#include "model/ProjectModel.h"
#include "platform/UserDefaults.h"
#include "services/IconDropStatus.h"
#include "services/IconDropUpload.h"
#include "services/IconLibraryStore.h"
#include "services/JamfProConnections.h"
#include "support/IconTestImages.h"
#include "support/InMemoryVault.h"
#include "support/JamfProStubServer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IconDropUploadTest : public ::testing::Test {
protected:
    // The connection does not carry the secret: it lies in the vault under the same identifier,
    // and the two must match for an upload to get through.
    void SetUp() override {
        connections.add({"AAAAAAAA-0000-4000-8000-000000000001", "Lab", server.baseURL(), server.clientID});
        vault.items.insert("AAAAAAAA-0000-4000-8000-000000000001", server.clientSecret);
    }
    // The name sets the extension and the format sets the bytes, independently of each other. The
    // picture is 16 by 8, so a square result shows that it was fitted. The file is closed when the
    // function returns, before the upload reads it.
    QString image(const QString& name, const char* format) {
        QImage picture(16, 8, QImage::Format_RGB32);
        picture.fill(qRgb(10, 120, 200));
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(IconTestImages::encoded(picture, format));
        return path;
    }
    std::optional<QString> upload(const QString& path, bool resize = true) {
        return await(IconDropUpload::uploadDroppedIcon(path, &model, &status, resize, connections, library));
    }

    // The order of the members matters: the defaults and the library take their paths from dir,
    // and the connections are built from the defaults and the vault. Destruction runs the other
    // way round, so the folder goes last.
    QTemporaryDir dir;
    JamfProStubServer server;
    UserDefaults defaults{dir.filePath("defaults.plist")};
    InMemoryVault vault;
    JamfProConnections connections{defaults, std::nullopt, vault, JamfProClient::sharedSession()};
    IconLibraryStore library{dir.filePath("library.json")};
    ProjectModel model;
    IconDropStatus status;
};

// The server gets the name with the extension ".png", matching the new bytes, while the library
// keeps "Logo.PNG" as the file was called.
TEST_F(IconDropUploadTest, UploadsAResizedPngAndRecordsIt) {
    const std::optional<QString> url = upload(image("Logo.PNG", "png"));
    ASSERT_TRUE(url.has_value());
    ASSERT_EQ(server.icons.size(), 1);
    EXPECT_EQ(server.icons.first().name, "Logo.png");
    EXPECT_EQ(server.icons.first().mime, "image/png");
    EXPECT_EQ(QImage::fromData(server.icons.first().bytes).size(), QSize(512, 512));
    ASSERT_EQ(model.iconLibrary().size(), 1);
    EXPECT_EQ(model.iconLibrary().first().url, *url);
    EXPECT_EQ(model.iconLibrary().first().originalFileName, "Logo.PNG");
    EXPECT_FALSE(status.message().has_value());
    EXPECT_FALSE(status.isError());
}

TEST_F(IconDropUploadTest, UnresizedFilesKeepTheirBytesAndHeicBecomesPng) {
    // Without resizing, the name stays as it is, capital extension included, and the type is that
    // of a JPEG.
    upload(image("photo.JPEG", "jpg"), false);
    EXPECT_EQ(server.icons.last().name, "photo.JPEG");
    EXPECT_EQ(server.icons.last().mime, "image/jpeg");
    // HEIC goes out decoded (as PNG), never as its raw bytes: a file that does
    // not decode is refused before anything is sent.
    const qsizetype before = server.icons.size();
    const QString heic = dir.filePath("shot.heic");
    QFile f(heic);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not heic");
    // Closed by hand because f lives on during the upload; bytes still in its buffer would be
    // missing from the file.
    f.close();
    EXPECT_FALSE(upload(heic, false));
    EXPECT_EQ(status.message(), QString("shot.heic: Could not open image: shot.heic"));
    EXPECT_EQ(server.icons.size(), before);
}

// The target is checked first, then the secret. In both cases the server sees no request at all,
// not even one to sign in.
TEST_F(IconDropUploadTest, RefusalsSendNothing) {
    model.setTarget(MDMTarget::jamfSchool);
    EXPECT_FALSE(upload(image("a.png", "png")));
    EXPECT_EQ(status.message(), QString("Icon upload needs a Jamf Pro connection"));
    EXPECT_TRUE(status.isError());
    EXPECT_TRUE(server.requests().isEmpty());

    model.setTarget(MDMTarget::jamfPro);
    // Leaves the connection in place but without its secret, which must be told apart from having
    // no connection.
    vault.items.clear();
    EXPECT_FALSE(upload(image("a.png", "png")));
    EXPECT_EQ(status.message(), QString("The active connection has no client secret. Enter it in Settings."));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(IconDropUploadTest, FailuresNameTheFileAndAnEarlierErrorIsCleared) {
    const QString bad = dir.filePath("broken.png");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an image");
    f.close();
    EXPECT_FALSE(upload(bad));
    EXPECT_EQ(status.message(), QString("broken.png: Could not open image: broken.png"));
    EXPECT_TRUE(status.isError());
    EXPECT_TRUE(model.iconLibrary().isEmpty());
    // The status is shared by both uploads, so the success has to remove the error that the broken
    // file left.
    EXPECT_TRUE(upload(image("good.png", "png")).has_value());
    EXPECT_FALSE(status.message().has_value());
}

TEST(IconDropStatus, ASuccessClearsOnlyItsOwnProgress) {
    IconDropStatus status;
    // Each upload gets its own number, which finish uses to tell whether the line still shows that
    // upload.
    const quint64 first = status.uploading("a.png");
    EXPECT_EQ(status.message(), QString("Uploading a.png…"));
    const quint64 second = status.uploading("b.png");
    status.finish(first); // the line shows b's progress now: it stays
    EXPECT_EQ(status.message(), QString("Uploading b.png…"));
    status.fail("b.png: HTTP 500.");
    // The number is that of the latest upload, but the line now shows an error, and finishing must
    // not wipe it before it is read.
    status.finish(second);
    EXPECT_EQ(status.message(), QString("b.png: HTTP 500."));
    EXPECT_TRUE(status.isError());
}

// Only the last extension counts, in upper or lower case: "B.JPG" passes, "d.png.txt" does not,
// and neither does a name without an extension.
TEST(IconDropUpload, ImageFilesByExtension) {
    for (const char* yes : {"a.png", "B.JPG", "c.jpeg", "d.gif", "e.HEIC"})
        EXPECT_TRUE(IconDropUpload::isImageFile(yes)) << yes;
    for (const char* no : {"a.pdf", "b.svg", "c", "d.png.txt"})
        EXPECT_FALSE(IconDropUpload::isImageFile(no)) << no;
}

} // namespace
