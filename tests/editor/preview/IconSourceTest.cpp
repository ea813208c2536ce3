/*
 * Tests how an icon setting becomes a picture, from the raw configuration value to painted pixels.
 * IconSource::spec reduces the value to one string, IconSource::choose sorts that string into a
 * kind of picture, and the file, bundle and remote loaders fetch the image. Local files are real
 * ones in temporary directories, with RegularFile's read counter showing when a cache answered
 * instead. Remote images come from a stub HTTP server, and the tests have to run the event loop
 * for a request to go out. The last tests draw through IconSourceView and IconPainter and examine
 * the pixels.
 */
#include "editor/preview/IconSource.h"
#include "editor/preview/ImageFileCache.h"
#include "editor/preview/RegularFile.h"
#include "editor/preview/RemoteImageCache.h"
#include "model/ConfigDict.h"

#include "support/StubHttpServer.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Picture = IconSource::Picture;

// Writes over a file of the same name, which the caching test uses to change a picture in place.
// The format follows from the extension in the name.
QString writePng(const QTemporaryDir& dir, const QString& name, const QColor& color, QSize size = {4, 4}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

TEST(IconSourceTest, SpecTakesStringsAndLightDarkPairsElseTheFallback) {
    using IconSource::spec;
    EXPECT_EQ(spec(std::nullopt, std::nullopt), QString());
    EXPECT_EQ(spec(ConfigValue(""), QStringLiteral("name:Checklist")), QStringLiteral("name:Checklist"));
    EXPECT_EQ(
        spec(ConfigValue(ConfigDict{{"light", "symbol:sun.max"}, {"dark", "symbol:moon"}}), std::nullopt),
        QStringLiteral("symbol:sun.max"));
    // The light entry decides as soon as it is present: left empty it leads to the fallback, not
    // to the dark entry. The dark one is used when there is no light key at all, as in the next
    // case.
    EXPECT_EQ(spec(ConfigValue(ConfigDict{{"light", ""}, {"dark", "symbol:moon"}}), QStringLiteral("x")),
              QStringLiteral("x"));
    EXPECT_EQ(spec(ConfigValue(ConfigDict{{"dark", "symbol:moon"}}), std::nullopt),
              QStringLiteral("symbol:moon"));
    EXPECT_EQ(spec(ConfigValue(qint64(3)), QStringLiteral("f")), QStringLiteral("f"));
}

TEST(IconSourceTest, TheFirstMatchingRuleChoosesThePicture) {
    QTemporaryDir dir;
    const QString png = writePng(dir, "logo.png", Qt::red);
    const QString text = dir.filePath("notes.txt");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    // Prefixes are matched with their case, so "Symbol:" is no symbol. A leading # is enough for a
    // swatch even if no colour can be read from the rest, and an .app ending is enough for a
    // bundle, with or without a path. A path to a file has to lead to a picture: the text file and
    // the missing one both end as the placeholder.
    const std::pair<QString, Picture> cases[] = {
        {"", Picture::setupManagerIcon},
        {"name:AppIcon", Picture::setupManagerIcon},
        {"name:Checklist", Picture::checklistTile},
        {"name:Computer", Picture::computer},
        {"name:NSComputer", Picture::computer},
        {"symbol:hourglass", Picture::symbol},
        {"Symbol:hourglass", Picture::placeholder},
        {"https://example.com/a.png", Picture::remote},
        {"http://x", Picture::remote},
        {"#FF9500", Picture::swatch},
        {"#bogus", Picture::swatch},
        {"Safari.app", Picture::appBundle},
        {"/Applications/Safari.app", Picture::appBundle},
        {png, Picture::imageFile},
        {text, Picture::placeholder},
        {dir.filePath("missing.png"), Picture::placeholder},
        {"wallpaper", Picture::wallpaper},
        {"name:Other", Picture::placeholder},
        {"plain words", Picture::placeholder},
    };
    for (const auto& [source, picture] : cases)
        EXPECT_EQ(IconSource::choose(source), picture) << source.toStdString();
}

TEST(IconSourceTest, AverageColourIsAlphaWeightedAndCachedPerString) {
    QTemporaryDir dir;
    QImage half(16, 16, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    // The left half is opaque blue, the right half fully transparent. A plain mean would halve the
    // blue to about 128; weighted by alpha it stays 255.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            half.setPixelColor(x, y, QColor(0, 0, 255));
    const QString path = dir.filePath("half.png");
    ASSERT_TRUE(half.save(path));
    const std::optional<QColor> mean = IconSource::averageColor(path);
    ASSERT_TRUE(mean);
    // QColor's equality also compares the colour model, so the mean is brought to RGB first.
    EXPECT_EQ(mean->toRgb(), QColor(0, 0, 255)); // transparent pixels weigh nothing

    const QString clear = writePng(dir, "clear.png", Qt::transparent);
    // With no opaque pixel the weights add up to nought and there is no mean to give.
    EXPECT_FALSE(IconSource::averageColor(clear));
    // The counter is shared by the whole process, so it is the difference that counts. A file
    // without an average is remembered too: the second question reads nothing.
    const int reads = RegularFile::readCount();
    EXPECT_FALSE(IconSource::averageColor(clear));
    EXPECT_EQ(RegularFile::readCount(), reads) << "answered from the cache";
    // Symbols and web addresses have no average colour here.
    EXPECT_FALSE(IconSource::averageColor(QStringLiteral("symbol:gear")));
    EXPECT_FALSE(IconSource::averageColor(QStringLiteral("https://example.com/x.png")));
}

TEST(IconSourceTest, AppBundlesShowTheIconTheirInfoPlistNames) {
    QTemporaryDir dir;
    const QString app = dir.filePath("Tool.app");
    ASSERT_TRUE(QDir().mkpath(app + "/Contents/Resources"));
    QFile info(app + "/Contents/Info.plist");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    // The name is given without an extension, as property lists often do, and still has to find
    // AppIcon.icns.
    info.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleIconFile</key><string>AppIcon</string></dict></plist>\n");
    info.close();
    QImage icon(64, 64, QImage::Format_ARGB32);
    // One flat colour, so the pixel checked below is the same whatever size the icon is scaled to.
    icon.fill(QColor(0, 200, 0));
    // Saving as ICNS depends on Qt's image format plugin for it; without the plugin the test stops
    // here.
    ASSERT_TRUE(icon.save(app + "/Contents/Resources/AppIcon.icns", "ICNS"));
    const QImage read = IconSource::image(app);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.pixelColor(32, 32), QColor(0, 200, 0));
    // A bundle whose icon cannot be read shows the generic application icon.
    EXPECT_FALSE(IconSource::image(dir.filePath("Missing.app")).isNull());
}

TEST(IconSourceTest, AnIconNameFromTheBundleNeverLeavesItsResources) {
    QTemporaryDir dir;
    writePng(dir, "secret.png", Qt::red);
    const QString app = dir.filePath("Sneaky.app");
    ASSERT_TRUE(QDir().mkpath(app + "/Contents/Resources"));
    QFile info(app + "/Contents/Info.plist");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    // Three levels up from Contents/Resources is the temporary directory, so this name, joined to
    // the path as it stands, would lead to the red secret.png written above.
    info.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleIconFile</key>"
               "<string>../../../secret.png</string></dict></plist>");
    info.close();
    EXPECT_NE(IconSource::image(app).pixelColor(32, 32), QColor(Qt::red));
}

TEST(IconSourceTest, DevicesPipesAndHugeFilesAreNeverRead) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.png");
    // Opening a pipe for reading normally waits until something opens it for writing, and nothing
    // here ever does.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString sparse = dir.filePath("huge.png");
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte over the cap. The file is sparse, so it takes up next to no disk space.
        ASSERT_TRUE(f.resize(ImageFileCache::maxBytes + 1)); // reports a huge size, holds nothing
    }
    const QString link = dir.filePath("link.png");
    // The link has a picture's name but leads to a device that yields bytes without end, so what
    // counts is the target and not the link.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(link).constData()), 0);
    const int reads = RegularFile::readCount();
    QElapsedTimer timer;
    timer.start();
    // Loading gives a null image and choosing gives the placeholder, so the two agree about a path
    // that cannot be used.
    for (const QString& path : {fifo, sparse, link, QStringLiteral("/dev/zero")}) {
        EXPECT_TRUE(ImageFileCache::load(path).isNull()) << path.toStdString();
        EXPECT_EQ(IconSource::choose(path), Picture::placeholder);
    }
    EXPECT_LT(timer.elapsed(), 2000) << "opening must never block";
    // The count has not moved: all of the paths were turned down before a read began.
    EXPECT_EQ(RegularFile::readCount(), reads);
}

TEST(IconSourceTest, DecodedPicturesAreKeptUntilTheFileChanges) {
    QTemporaryDir dir;
    const QString path = writePng(dir, "pic.png", Qt::red);
    const int reads = RegularFile::readCount();
    EXPECT_EQ(ImageFileCache::load(path).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(ImageFileCache::load(path).pixelColor(0, 0), QColor(Qt::red));
    // Two loads cost one read, so the second came from the cache.
    EXPECT_EQ(RegularFile::readCount(), reads + 1);
    // Two writes this close together could carry the same modification time, so the changed size
    // is what tells them apart for certain.
    writePng(dir, "pic.png", Qt::blue, {5, 5}); // another size, so another stamp
    EXPECT_EQ(ImageFileCache::load(path).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(RegularFile::readCount(), reads + 2);
}

TEST(IconSourceTest, RemoteImagesLoadOnceFailCleanlyAndHonourTheCap) {
    StubHttpServer server;
    QByteArray png;
    {
        // The PNG is made in memory; the scope closes the buffer before the server hands its bytes
        // out.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::green);
        image.save(&buffer, "PNG");
    }
    int served = 0;
    server.route("GET", "/logo.png", [&](const StubRequest&) {
        ++served;
        StubResponse r;
        r.body = png;
        return r;
    });
    server.route("GET", "/huge.png", [&](const StubRequest&) {
        StubResponse r;
        // The body is 1024 bytes longer than the cache accepts.
        r.body = QByteArray(RemoteImageCache::maxBytes + 1024, 'x');
        return r;
    });
    server.route("GET", "/broken.png", [](const StubRequest&) { return StubResponse::text("nope", 404); });
    RemoteImageCache cache;
    QSignalSpy finished(&cache, &RemoteImageCache::finished);
    const QString logo = server.baseURL() + "/logo.png";
    EXPECT_EQ(cache.request(logo).phase, RemoteImageCache::Phase::loading);
    // A second request while the first is under way joins it: inFlight stays at 1 and the server
    // is asked once.
    EXPECT_EQ(cache.request(logo).phase, RemoteImageCache::Phase::loading);
    EXPECT_EQ(cache.inFlight(), 1) << "one request per address";
    // Waiting runs the event loop, without which the request would not even be sent.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(cache.request(logo).phase, RemoteImageCache::Phase::loaded);
    EXPECT_EQ(cache.request(logo).image.pixelColor(0, 0), QColor(Qt::green));
    // Four calls of request, two before the answer and two after it, led to a single download.
    EXPECT_EQ(served, 1);

    for (const char* path : {"/huge.png", "/broken.png"}) {
        const QString address = server.baseURL() + path;
        cache.request(address);
        ASSERT_TRUE(finished.wait(5000)) << path;
        // A failure is kept like a success: asking again reports failed straight away, where a new
        // attempt would report loading.
        EXPECT_EQ(cache.request(address).phase, RemoteImageCache::Phase::failed) << path;
    }
    // An address without a host and one with another scheme fail at once. Nothing is sent for
    // them, which is why inFlight can be checked without waiting.
    EXPECT_EQ(cache.request(QStringLiteral("https://")).phase, RemoteImageCache::Phase::failed);
    EXPECT_EQ(cache.request(QStringLiteral("ftp://example.com/x.png")).phase,
              RemoteImageCache::Phase::failed);
    EXPECT_EQ(cache.inFlight(), 0);
}

// A request is sent on the next turn of the event loop, not while the preview paints;
// a cache that goes before then sends nothing and leaves nothing behind.
TEST(IconSourceTest, ACacheGoneBeforeItsRequestWasSentSendsNothing) {
    StubHttpServer server;
    int served = 0;
    server.route("GET", "/logo.png", [&](const StubRequest&) {
        ++served;
        return StubResponse::text("late", 404);
    });
    auto cache = std::make_unique<RemoteImageCache>();
    EXPECT_EQ(cache->request(server.baseURL() + "/logo.png").phase, RemoteImageCache::Phase::loading);
    // The request counts as in flight from the moment it is asked for, before anything has been
    // sent.
    EXPECT_EQ(cache->inFlight(), 1);
    // The event loop has not turned since the request, so the cache goes while the request is
    // still waiting to be sent.
    cache.reset();
    // A request sent anyway would be served well within these turns of the event loop.
    RemoteImageCache witness;
    QSignalSpy finished(&witness, &RemoteImageCache::finished);
    witness.request(server.baseURL() + "/logo.png");
    ASSERT_TRUE(finished.wait(5000));
    // The one request served is the witness's own. Its 404 does no harm, because the wait ends on
    // failure as well as on success.
    EXPECT_EQ(served, 1);
}

} // namespace

#include "look/Symbols.h"

namespace {

// The names are listed by hand, so a symbol that a preview starts to use is covered here once its
// name has been added.
TEST(IconSourceTest, EverySymbolThePreviewsDrawHasADrawing) {
    for (const char* name : {"terminal",
                             "arrow.triangle.2.circlepath",
                             "arrow.down.circle",
                             "folder",
                             "hourglass",
                             "person.crop.circle",
                             "doc.text",
                             "gearshape",
                             "ellipsis",
                             "checkmark",
                             "globe",
                             "shield.fill",
                             "checkmark.seal.fill",
                             "exclamationmark.triangle.fill",
                             "checkmark.circle",
                             "app.badge",
                             "dock.rectangle",
                             "paintbrush",
                             "play.fill",
                             "laptopcomputer",
                             "questionmark.square.dashed",
                             "photo.badge.exclamationmark",
                             "photo.on.rectangle"})
        EXPECT_TRUE(Symbols::hasEntry(QString::fromLatin1(name))) << name;
}

} // namespace

#include "editor/preview/IconPainter.h"
#include "editor/preview/IconSourceView.h"

#include <QPainter>

#include <cmath>

namespace {

TEST(IconSourceTest, TheViewDrawsItsSpecAtItsSize) {
    // The source is empty, so the view falls back to the spec given as its fourth argument.
    IconSourceView view(std::nullopt, 44, QColor("#007AFF"), QStringLiteral("name:Checklist"), false);
    EXPECT_EQ(view.size(), QSize(44, 44));
    EXPECT_EQ(view.spec(), QStringLiteral("name:Checklist"));
    const QImage shot = view.grab().toImage();
    // Sampled near the top edge, in the middle of the width. Comparing green with red tests the
    // tile's hue without fixing its exact shade.
    EXPECT_EQ(shot.pixelColor(22, 3).green() > shot.pixelColor(22, 3).red(), true); // the green tile
    // A new source takes the place of the fallback, and the next grab paints the swatch right to
    // the centre.
    view.setSource(ConfigValue("#FF0000"));
    EXPECT_EQ(view.spec(), QStringLiteral("#FF0000"));
    EXPECT_EQ(view.grab().toImage().pixelColor(22, 22), QColor(0xFF, 0, 0));
}

// In palette mode a symbol's enclosing circle is drawn in the grey and its
// figure in the accent; without it the whole symbol takes the accent.
TEST(IconSourceTest, PaletteSymbolsDrawTheirSecondLayerInTheGrey) {
    const QColor accent(0xFF, 0x2D, 0x55), grey(0x7d, 0x7d, 0x7d);
    // Allows 6 per channel for rounding, far less than the distance between the accent and the
    // grey.
    const auto near = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) <= 6 && qAbs(a.green() - b.green()) <= 6 &&
               qAbs(a.blue() - b.blue()) <= 6;
    };
    for (const char* name : {"person.crop.circle", "arrow.down.circle"}) {
        for (const bool palette : {false, true}) {
            QImage img(100, 100, QImage::Format_ARGB32);
            img.fill(Qt::transparent);
            {
                // The inner scope ends the painter before the pixels are read.
                QPainter p(&img);
                IconPainter::paint(p, QRectF(0, 0, 100, 100), QStringLiteral("symbol:") + name,
                                   {accent, palette, false});
            }
            int accentInk = 0, greyInk = 0, greyNearCentre = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) {
                    const QColor c = img.pixelColor(x, y);
                    // Skips the background and the soft, partly transparent edges, whose colours
                    // are less exact.
                    if (c.alpha() < 250)
                        continue;
                    accentInk += near(c, accent);
                    if (near(c, grey)) {
                        ++greyInk;
                        // The centre of pixels 0 to 99 lies at 49.5. The grey circle runs outside
                        // a distance of 30 from it, so grey any closer would mean that the figure
                        // had taken the wrong colour.
                        greyNearCentre += std::hypot(x - 49.5, y - 49.5) < 30;
                    }
                }
            // The accent has to be there in both modes: on the figure with a palette, on the whole
            // symbol without one.
            EXPECT_GT(accentInk, 40) << name << " palette " << palette;
            if (palette) {
                EXPECT_GT(greyInk, 100) << name;
                EXPECT_EQ(greyNearCentre, 0) << name << ": only the circle is grey";
            } else {
                EXPECT_EQ(greyInk, 0) << name;
            }
        }
    }
}

} // namespace
