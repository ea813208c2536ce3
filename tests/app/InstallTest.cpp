// `cmake --install` of the build the tests belong to, into a throwaway prefix.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The application is installed whole: the program beside the helper, its desktop entry, the
// MIME type of Ondrel projects (which shared-mime-info accepts) and its icon in the hicolor
// theme, as an SVG and as a PNG of every size a desktop asks for.
TEST(Install, PutsTheApplicationWithItsDesktopEntryTypeAndIconsInPlace) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(TESSELLON_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(TESSELLON_BUILD_DIR),
                   QStringLiteral("--prefix"), prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    const QDir root(prefix.path());

    EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("bin/Plumora"))).isExecutable());
    EXPECT_TRUE(
        QFileInfo(root.filePath(QStringLiteral("libexec/com.brisvale.Plumora.Helper"))).isExecutable());

    const QStringList entry =
        fileText(root.filePath(QStringLiteral("share/applications/com.brisvale.Plumora.desktop")))
            .split('\n');
    for (const char* line :
         {"[Desktop Entry]", "Type=Application", "Exec=Plumora %f", "Icon=com.brisvale.Plumora",
          "MimeType=application/x-com.brisvale.plumora.project;"})
        EXPECT_TRUE(entry.contains(QString::fromUtf8(line))) << line;

    const QString mime = root.filePath(QStringLiteral("share/mime"));
    const QString type = fileText(mime + QStringLiteral("/packages/com.brisvale.plumora.project.xml"));
    EXPECT_TRUE(type.contains(QStringLiteral("type=\"application/x-com.brisvale.plumora.project\"")));
    EXPECT_TRUE(type.contains(QStringLiteral("<sub-class-of type=\"application/json\"/>")));
    EXPECT_TRUE(type.contains(QStringLiteral("<glob pattern=\"*.plumora\"/>")));
    const QString updateMime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    if (!updateMime.isEmpty()) {
        QProcess update;
        update.setProcessChannelMode(QProcess::MergedChannels);
        update.start(updateMime, {mime});
        ASSERT_TRUE(update.waitForFinished(60000));
        EXPECT_EQ(update.exitCode(), 0) << update.readAll().toStdString();
        EXPECT_TRUE(
            QFileInfo::exists(mime + QStringLiteral("/application/x-com.brisvale.plumora.project.xml")))
            << "shared-mime-info did not take the type";
    }

    const QString icons = root.filePath(QStringLiteral("share/icons/hicolor/"));
    QImageReader scalable(icons + QStringLiteral("scalable/apps/com.brisvale.Plumora.svg"));
    EXPECT_TRUE(scalable.canRead()) << scalable.errorString().toStdString();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString path = icons + QStringLiteral("%1x%1/apps/com.brisvale.Plumora.png").arg(size);
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), QByteArray("png")) << path.toStdString();
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), QSize(size, size)) << path.toStdString();
        // The drawing itself, not an empty canvas: the middle is opaque, the corners clear.
        if (image.size() == QSize(size, size)) {
            EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        }
    }
}

} // namespace
