// Choosing image files, the client of the active connection, and a dropped HEIC
// sent unresized, against the loopback Jamf Pro stand-in.
#include "PickerFixture.h"

#include "editor/pickers/JamfIconUpload.h"

#include "platform/ImageDecoder.h"
#include "services/IconDropStatus.h"
#include "services/IconDropUpload.h"
#include "services/JamfProClient.h"
#include "support/AwaitTask.h"
#include "support/IconTestImages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        return await(
            IconDropUpload::uploadDroppedIcon(path, &project, status, resize, *connections, *library));
    }
    QStringList names(const QStringList& paths) {
        QStringList out;
        for (const QString& p : paths)
            out << QDir(dir.path()).relativeFilePath(p);
        return out;
    }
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
