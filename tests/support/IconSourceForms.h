#pragma once

#include "support/StubHttpServer.h"

#include "editor/preview/IconPainter.h"
#include "editor/preview/RemoteImageCache.h"
#include "look/Tokens.h"
#include "model/ConfigDict.h"
#include "model/ConfigValue.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

// Every form an image-source value takes ("symbol:", a colour, the built-in names, a loopback
// "http://" picture, an application bundle, an image file, "wallpaper", the "?" placeholder, a
// light/dark pair whose "light" is empty), for the tests that check a widget draws its
// configured icon as the live previews do: each case knows the string drawn and what its
// picture shows on its own. Make one per test; it serves the remote picture for its life.
class IconSourceForms {
public:
    struct Form {
        QString name;
        ConfigValue source;
        QString drawn; // the string the picture is of: the source's own or the fallback
        // What the picture must show, whatever draws it: `image` is `size` pixels square.
        std::function<void(const QImage& image, const QColor& accent)> probe;
    };

    static constexpr QRgb fileRed = 0xFFDC1E1E;
    static constexpr QRgb bundleGreen = 0xFF00C800;
    static constexpr QRgb remoteBlue = 0xFF1E3CDC;

    IconSourceForms() {
        m_png = m_dir.filePath(QStringLiteral("Logo.png"));
        QImage file(8, 8, QImage::Format_ARGB32);
        file.fill(QColor::fromRgba(fileRed));
        EXPECT_TRUE(file.save(m_png));

        m_app = m_dir.filePath(QStringLiteral("Tool.app"));
        EXPECT_TRUE(QDir().mkpath(m_app + QStringLiteral("/Contents/Resources")));
        QFile info(m_app + QStringLiteral("/Contents/Info.plist"));
        EXPECT_TRUE(info.open(QIODevice::WriteOnly));
        info.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>CFBundleIconFile</key><string>AppIcon</string></dict></plist>\n");
        info.close();
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(QColor::fromRgba(bundleGreen));
        EXPECT_TRUE(icon.save(m_app + QStringLiteral("/Contents/Resources/AppIcon.icns"), "ICNS"));

        QImage served(8, 8, QImage::Format_ARGB32);
        served.fill(QColor::fromRgba(remoteBlue));
        QBuffer buffer(&m_served);
        buffer.open(QIODevice::WriteOnly);
        served.save(&buffer, "PNG");
        m_server.route("GET", "/logo.png", [this](const StubRequest&) {
            StubResponse r;
            r.body = m_served;
            return r;
        });
    }

    QString remoteURL() const { return m_server.baseURL() + QStringLiteral("/logo.png"); }
    QString imageFile() const { return m_png; }

    // Waits until the shared cache of downloaded pictures holds `address`.
    static bool downloaded(const QString& address) {
        RemoteImageCache& cache = RemoteImageCache::shared();
        if (cache.request(address).phase == RemoteImageCache::Phase::loading) {
            QSignalSpy finished(&cache, &RemoteImageCache::finished);
            for (int i = 0; i < 50 && cache.request(address).phase == RemoteImageCache::Phase::loading; ++i)
                finished.wait(100);
        }
        return cache.request(address).phase == RemoteImageCache::Phase::loaded;
    }

    // The cases, drawn with `fallback` where the value names no picture.
    QList<Form> forms(const std::optional<QString>& fallback) {
        EXPECT_TRUE(downloaded(remoteURL()));
        const auto colourAt = [](QRgb expected, qreal fx, qreal fy) {
            return [=](const QImage& image, const QColor&) {
                const QColor c = image.pixelColor(int(fx * image.width()), int(fy * image.height()));
                EXPECT_TRUE(near(c, QColor::fromRgba(expected)))
                    << "found " << qPrintable(c.name(QColor::HexArgb)) << " at " << fx << "," << fy;
            };
        };
        const auto clearCorner = [](const QImage& image, const QColor&) {
            EXPECT_LT(image.pixelColor(0, 0).alpha(), 40) << "the corner is cut off";
        };
        const auto both = [](auto first, auto second) {
            return [=](const QImage& image, const QColor& accent) {
                first(image, accent);
                second(image, accent);
            };
        };
        const auto padded = [](const QImage& image, const QColor& accent) {
            EXPECT_TRUE(hasInkOf(image, accent)) << "no ink in the accent";
            const int band = qMax(1, int(0.15 * image.width()) - 1);
            int inPadding = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const bool edge =
                        x < band || y < band || x >= image.width() - band || y >= image.height() - band;
                    inPadding += edge && image.pixelColor(x, y).alpha() >= 16;
                }
            EXPECT_EQ(inPadding, 0) << "ink within " << band << " pixels of the edge";
        };
        const auto inAccent = [](const QImage& image, const QColor& accent) {
            EXPECT_TRUE(hasInkOf(image, accent)) << "no ink in the accent";
        };
        const auto tile = [](bool green) {
            return [=](const QImage& image, const QColor&) {
                const QColor c = image.pixelColor(image.width() / 2, image.height() / 8);
                EXPECT_EQ(c.alpha(), 255);
                if (green)
                    EXPECT_TRUE(c.green() > c.red() && c.green() > c.blue()) << qPrintable(c.name());
                else
                    EXPECT_TRUE(c.blue() > c.red() && c.blue() > c.green()) << qPrintable(c.name());
            };
        };
        const auto placeholder = [](const QImage& image, const QColor&) {
            const QColor c = image.pixelColor(image.width() / 2, image.height() / 8);
            EXPECT_GT(c.alpha(), 0) << "the placeholder's square";
            EXPECT_LE(qAbs(c.red() - c.blue()) + qAbs(c.green() - c.blue()), 6) << "grey";
            EXPECT_LT(image.pixelColor(0, 0).alpha(), 40) << "the corner is cut off";
        };
        const QString fallen = fallback.value_or(QString());
        return {
            {"symbol", ConfigValue("symbol:hourglass"), "symbol:hourglass", padded},
            {"colour", ConfigValue("#FF9500"), "#FF9500", both(colourAt(0xFFFF9500, 0.5, 0.5), clearCorner)},
            {"app icon", ConfigValue("name:AppIcon"), "name:AppIcon", tile(false)},
            {"checklist", ConfigValue("name:Checklist"), "name:Checklist", tile(true)},
            {"computer", ConfigValue("name:Computer"), "name:Computer", inAccent},
            {"remote", ConfigValue(remoteURL()), remoteURL(),
             both(colourAt(remoteBlue, 0.5, 0.5), clearCorner)},
            {"app bundle", ConfigValue(m_app), m_app, colourAt(bundleGreen, 0.5, 0.5)},
            {"image file", ConfigValue(m_png), m_png, both(colourAt(fileRed, 0.5, 0.5), clearCorner)},
            {"wallpaper", ConfigValue("wallpaper"), "wallpaper", inAccent},
            {"placeholder", ConfigValue("name:Other"), "name:Other", placeholder},
            {"light/dark", ConfigValue(ConfigDict{{"light", "symbol:globe"}, {"dark", "symbol:folder"}}),
             "symbol:globe", inAccent},
            {"empty light", ConfigValue(ConfigDict{{"light", ""}, {"dark", "symbol:folder"}}), fallen,
             [](const QImage&, const QColor&) {}},
        };
    }

    // The widget as it draws itself over nothing.
    static QImage shot(QWidget* view) {
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.convertToFormat(QImage::Format_ARGB32);
    }
    // What the live previews draw for `spec` in a square of `side`.
    static QImage painted(const QString& spec, int side, const QColor& accent, bool dark) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            IconPainter::paint(p, QRectF(0, 0, side, side), spec, {accent, false, dark});
        }
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    // `view` (found in the widget under test) draws the form's picture at `side` points in
    // `accent`, exactly as the previews draw that string.
    static void expectDraws(QWidget* view, const Form& form, int side, const QColor& accent) {
        SCOPED_TRACE(form.name.toStdString());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->size(), QSize(side, side));
        const QImage image = shot(view);
        ASSERT_EQ(image.size(), QSize(side, side));
        const QImage wanted = painted(form.drawn, side, accent, Tokens::isDark(view->palette()));
        int differing = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                differing += !near(image.pixelColor(x, y), wanted.pixelColor(x, y), 3);
        EXPECT_EQ(differing, 0) << "pixels unlike the picture of " << form.drawn.toStdString();
        form.probe(image, accent);
    }

    static bool near(const QColor& a, const QColor& b, int tolerance = 8) {
        return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
               qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
    }
    static bool hasInkOf(const QImage& image, const QColor& colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (const QColor c = image.pixelColor(x, y);
                    c.alpha() > colour.alpha() * 0.6 && near(QColor(c.rgb()), QColor(colour.rgb()), 10))
                    return true;
        return false;
    }

private:
    QTemporaryDir m_dir;
    QString m_png;
    QString m_app;
    QByteArray m_served;
    StubHttpServer m_server;
};
