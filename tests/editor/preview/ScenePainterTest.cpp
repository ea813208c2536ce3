#include "editor/preview/ScenePainter.h"
#include "editor/preview/ChecklistScene.h"
#include "editor/preview/SceneText.h"
#include "editor/preview/SetupManagerScene.h"
#include "editor/preview/WelcomeScene.h"

#include "catalog_io/Templates.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using State = TestRunController::State;
using Tile = TestRunController::TileState;

// How a stage draws: the scene scaled and moved into an image of that many
// device pixels per point, over an opaque ground.
struct Canvas {
    qreal scale = 0.8;
    qreal ratio = 1;
    QPointF offset{20, 30};
    bool dark = false;

    QTransform toImage() const {
        QTransform t;
        t.translate(offset.x(), offset.y());
        t.scale(scale, scale);
        return t;
    }
    QImage blank(const Scene& scene) const {
        const QSize logical = (scene.size * scale).toSize() + QSize(2 * 80, 2 * 80);
        QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(dark ? QColor(0x20, 0x20, 0x22) : QColor(0xf4, 0xf4, 0xf4));
        return image;
    }
    // Draws the scene over `image`, only inside `region` (logical pixels) when given.
    void draw(QImage& image, const Scene& scene, const QRegion& region = {}) const {
        QPainter p(&image);
        QRectF area;
        if (!region.isEmpty()) {
            p.setClipRegion(region);
            p.fillRect(region.boundingRect(), dark ? QColor(0x20, 0x20, 0x22) : QColor(0xf4, 0xf4, 0xf4));
            area = toImage().inverted().mapRect(QRectF(region.boundingRect()));
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(toImage());
        ScenePainter::paint(p, scene, dark, area);
    }
    QImage full(const Scene& scene) const {
        QImage image = blank(scene);
        draw(image, scene);
        return image;
    }
    // What a stage shows after drawing `before` and then only what changes() names of `after`.
    QImage redrawn(const Scene& before, const Scene& after) const {
        QImage image = full(before);
        const ScenePainter::Change change = ScenePainter::changes(before, after);
        if (change.whole)
            return full(after);
        const QRegion region = ScenePainter::region(change, toImage());
        if (!region.isEmpty())
            draw(image, after, region);
        return image;
    }
};

ConfigDict relabelled(ConfigDict config, int action, const QString& label) {
    ConfigArray list = config.find(QStringLiteral("enrollmentActions"))->array();
    ConfigDict edited = list.at(action).dict();
    edited.insert(QStringLiteral("label"), label);
    list[action] = ConfigValue(std::move(edited));
    config.insert(QStringLiteral("enrollmentActions"), ConfigValue(std::move(list)));
    return config;
}

Scene setupManager(const ConfigDict& config, ActionStrip::Run run = {}, std::optional<double> position = {}) {
    SetupManagerScene::Input in;
    in.config = config;
    in.actions = ActionStrip::Actions::of(config);
    in.run = run;
    in.stripPosition = position;
    Scene scene = SetupManagerScene::build(in);
    ScenePainter::stampSources(scene);
    return scene;
}

ConfigDict manyActions(int count) {
    ConfigArray list;
    for (int i = 0; i < count; ++i)
        list.append(ConfigDict{{"label", QStringLiteral("Install App %1").arg(i)},
                               {"icon", i % 2 ? "symbol:shippingbox" : "#34C759"},
                               {"installomator", "app"}});
    ConfigDict config = Templates::sampleSetupManager(MDMTarget::jamfPro);
    config.insert("enrollmentActions", ConfigValue(list));
    return config;
}

// A drawn edit must leave exactly the picture a fresh drawing of the new
// scene gives: whatever changes() leaves out has to be unchanged pixels.
TEST(ScenePainterTest, RedrawingOnlyTheChangedAreasGivesTheFreshPicture) {
    const ConfigDict sample = manyActions(12);
    ConfigDict recoloured = sample;
    recoloured.insert("accentColor", "#FF2D55");
    ConfigDict messaged = sample;
    messaged.insert("message",
                    "A **new** message that runs long enough to wrap onto a second line of the window");
    ConfigDict bannered = sample;
    bannered.insert("banner", "#1F4E8C");
    bannered.insert("help", true);
    const ActionStrip::Run running{State::running, {Tile::done, Tile::running}};
    const ActionStrip::Run further{State::running, {Tile::done, Tile::done, Tile::running}};
    struct Case {
        const char* name;
        std::function<Scene()> before, after;
    };
    const QList<Case> cases = {
        {"a shown tile's label", [&] { return setupManager(sample); },
         [&] { return setupManager(relabelled(sample, 1, "Something else entirely")); }},
        {"a hidden tile's label", [&] { return setupManager(sample); },
         [&] { return setupManager(relabelled(sample, 10, "Not on screen")); }},
        {"the accent colour", [&] { return setupManager(sample); }, [&] { return setupManager(recoloured); }},
        {"the message", [&] { return setupManager(sample); }, [&] { return setupManager(messaged); }},
        {"a banner and help", [&] { return setupManager(sample); }, [&] { return setupManager(bannered); }},
        {"the run's next step", [&] { return setupManager(sample, running); },
         [&] { return setupManager(sample, further); }},
        {"half a slide", [&] { return setupManager(sample, running, 1.0); },
         [&] { return setupManager(sample, running, 1.5); }},
        {"the run's start", [&] { return setupManager(sample); },
         [&] { return setupManager(sample, running); }},
        {"a checklist step's title",
         [] {
             ChecklistScene::Input in;
             in.config = Templates::sampleChecklist();
             in.steps = {ConfigDict{{"kind", "message"}, {"title", "First"}},
                         ConfigDict{{"kind", "message"}, {"title", "Second"}}};
             return ChecklistScene::build(in);
         },
         [] {
             ChecklistScene::Input in;
             in.config = Templates::sampleChecklist();
             in.steps = {ConfigDict{{"kind", "message"}, {"title", "First"}},
                         ConfigDict{{"kind", "message"}, {"title", "Second, renamed"}}};
             return ChecklistScene::build(in);
         }},
        {"the welcome title",
         [] { return WelcomeScene::build(Templates::sampleWelcome(), QSizeF(640, 400)); },
         [] {
             ConfigDict w = Templates::sampleWelcome();
             w.insert("title", "Another welcome");
             return WelcomeScene::build(w, QSizeF(640, 400));
         }},
    };
    for (const Canvas& canvas : {Canvas{}, Canvas{0.5, 2, {13.5, 7}, false}, Canvas{0.37, 1.5, {3, 9}, true}})
        for (const Case& c : cases) {
            const Scene before = c.before(), after = c.after();
            // Qt draws a font's glyphs a shade differently the first time, before it keeps them.
            canvas.full(before);
            canvas.full(after);
            const QImage redrawn = canvas.redrawn(before, after);
            EXPECT_EQ(redrawn, canvas.full(after))
                << c.name << " at scale " << canvas.scale << " × " << canvas.ratio;
        }
}

TEST(ScenePainterTest, ChangesNameOnlyWhatDrawsDifferently) {
    const ConfigDict sample = manyActions(40);
    const Scene base = setupManager(sample);
    EXPECT_TRUE(ScenePainter::changes(base, setupManager(sample)).none());
    EXPECT_TRUE(ScenePainter::changes(base, setupManager(relabelled(sample, 30, "Far off"))).none())
        << "a tile the strip does not reach";

    const ScenePainter::Change label =
        ScenePainter::changes(base, setupManager(relabelled(sample, 1, "Next")));
    ASSERT_FALSE(label.none());
    EXPECT_FALSE(label.whole);
    const SceneItem* tile = base.find("tile.1.label");
    ASSERT_TRUE(tile);
    QRectF covered;
    for (const QRectF& r : label.areas) {
        covered |= r;
        EXPECT_TRUE(r.intersects(tile->rect));
    }
    EXPECT_LT(covered.width() * covered.height(), 800 * 650 / 10) << "a label's area, not the window";

    Scene resized = base;
    resized.size = QSizeF(820, 650);
    EXPECT_TRUE(ScenePainter::changes(base, resized).whole);

    // Pictures count as the same only when they are the same pixels' copy.
    Scene pictured = base;
    SceneItem picture;
    picture.kind = SceneItem::Kind::image;
    picture.rect = QRectF(10, 10, 40, 40);
    picture.image = QImage(8, 8, QImage::Format_ARGB32);
    picture.image.fill(Qt::red);
    pictured.add(picture);
    Scene samePicture = pictured;
    EXPECT_TRUE(ScenePainter::changes(pictured, samePicture).none());
    Scene repainted = pictured;
    repainted.items.last().image.fill(Qt::blue);
    EXPECT_FALSE(ScenePainter::changes(pictured, repainted).none());
}

// Blurred layers are kept between paints: another item in the same place must not get them.
TEST(ScenePainterTest, KeptBlurredLayersFollowTheItem) {
    ConfigDict first = Templates::sampleWelcome();
    first.insert("background", "#3B6B4A");
    ConfigDict second = first;
    second.insert("background", "#6B3B4A"); // only the blurred background differs
    const Scene a = WelcomeScene::build(first, QSizeF(480, 300));
    const Scene b = WelcomeScene::build(second, QSizeF(480, 300));
    ASSERT_GT(b.find("background")->blur, 0);
    const Canvas light{0.5, 2, {13.5, 7}, false};
    Canvas dark = light;
    dark.dark = true;
    // The glyphs are drawn once ahead, in layers kept for the other appearance only.
    dark.full(a);
    dark.full(b);
    const QImage shownA = light.full(a);
    const QImage shownB = light.full(b);
    EXPECT_NE(shownA, shownB);
    EXPECT_EQ(light.full(a), shownA);
    EXPECT_EQ(light.full(b), shownB);
}

// A picture file an icon names is read when drawn: an edited file is a change.
TEST(ScenePainterTest, AnEditedIconFileIsAChange) {
    QTemporaryDir dir;
    const QString path = dir.filePath("icon.png");
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(path));
    auto scene = [&] {
        Scene s;
        s.size = QSizeF(100, 100);
        SceneItem icon;
        icon.kind = SceneItem::Kind::icon;
        icon.rect = QRectF(10, 10, 50, 50);
        icon.iconSpec = path;
        s.add(icon);
        ScenePainter::stampSources(s);
        return s;
    };
    const Scene before = scene();
    EXPECT_TRUE(ScenePainter::changes(before, scene()).none());
    QImage blue(24, 24, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(path));
    EXPECT_FALSE(ScenePainter::changes(before, scene()).none());
}

// The laid-out lines are kept between paints: each argument that moves or
// colours glyphs must still tell.
TEST(ScenePainterTest, KeptTextLayoutsFollowEveryArgument) {
    const StyledText text = StyledText::plain("Kept layouts must follow every argument that changes them");
    QFont small = QFont();
    small.setPixelSize(12);
    QFont large = small;
    large.setPixelSize(24);
    for (int round = 0; round < 2; ++round) { // the second round is answered from what the first kept
        const SceneText::Layout wide = SceneText::measure(text, small, 1000, 0);
        const SceneText::Layout narrow = SceneText::measure(text, small, 120, 0);
        const SceneText::Layout cut = SceneText::measure(text, small, 120, 2);
        const SceneText::Layout big = SceneText::measure(text, large, 1000, 0);
        EXPECT_EQ(wide.lines, 1);
        EXPECT_GT(narrow.lines, 2);
        EXPECT_EQ(cut.lines, 2);
        EXPECT_TRUE(cut.truncated);
        EXPECT_GT(big.size.width(), wide.size.width() * 1.5);
        EXPECT_GT(big.size.height(), wide.size.height() * 1.5);
        const StyledText bold{text.text, {{0, 4, StyledText::strong}}};
        EXPECT_NE(SceneText::measure(bold, small, 1000, 0).size.width(), wide.size.width());
    }

    // The pen and the links' colour: the same text drawn in other colours.
    const StyledText linked{QStringLiteral("a link here"), {{2, 4, StyledText::link}}};
    auto colours = [&](const QColor& pen, const QColor& link) {
        QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        SceneText::draw(p, linked, large, pen, link, QRectF(0, 0, 200, 40), Qt::AlignLeft, 1);
        p.end();
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return seen;
    };
    EXPECT_TRUE(colours(Qt::black, Qt::red).contains(qRgb(255, 0, 0)));
    EXPECT_TRUE(colours(Qt::black, Qt::blue).contains(qRgb(0, 0, 255)));
    EXPECT_FALSE(colours(Qt::black, Qt::blue).contains(qRgb(255, 0, 0)));
    EXPECT_TRUE(colours(Qt::green, Qt::blue).contains(qRgb(0, 255, 0)));
}

} // namespace

namespace {

// A text pasted by mistake: megabytes of words, of one word, of lines.
QList<std::pair<const char*, QString>> hugeTexts() {
    return {{"words", QStringLiteral("many words ").repeated(100'000)},
            {"one word", QString(1'000'000, u'w')},
            {"lines", QStringLiteral("a line\n").repeated(150'000)}};
}

} // namespace

// A text that can show only a few lines is laid out only as far as they reach, however long
// it is, and still ends in an ellipsis; measuring its width on one line stops past any
// mock-up's width.
TEST(ScenePainterTest, AHugeTextIsLaidOutOnlyAsFarAsItShows) {
    QFont font;
    font.setPixelSize(13);
    for (const auto& [what, huge] : hugeTexts()) {
        SCOPED_TRACE(what);
        for (const int maxLines : {1, 2, 3}) {
            const qint64 before = SceneText::shapedCharacters();
            const StyledText text{huge, {{0, 4, StyledText::strong}}};
            const SceneText::Layout layout = SceneText::measure(text, font, 300, maxLines);
            QImage image(300, 60, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            SceneText::draw(p, text, font, Qt::black, Qt::blue, QRectF(0, 0, 300, 60), Qt::AlignLeft,
                            maxLines);
            p.end();
            EXPECT_LT(SceneText::shapedCharacters() - before, 20'000) << maxLines;
            EXPECT_EQ(layout.lines, maxLines);
            EXPECT_TRUE(layout.truncated);
            EXPECT_LE(layout.size.width(), 300);
        }
        const qint64 before = SceneText::shapedCharacters();
        EXPECT_GT(SceneText::idealWidth(huge, font), 2000);
        EXPECT_LT(SceneText::shapedCharacters() - before, 20'000);
    }
}

// A window's shadow costs the pixels of its ends, however long the window is, and looks as
// it did where it is drawn whole.
TEST(ScenePainterTest, AHugeWindowsShadowIsMadeOnlyOfItsEnds) {
    const auto window = [](qreal height) {
        SceneItem item;
        item.kind = SceneItem::Kind::box;
        item.shape = SceneItem::Shape::rounded;
        item.radius = 12;
        item.fill = Qt::white;
        item.rect = QRectF(40, 40, 790, height);
        item.shadow = SceneItem::Shadow{QColor(0, 0, 0, 90), 18, QPointF(0, 6)};
        return item;
    };
    const auto drawn = [](const SceneItem& item, qreal ratio) {
        QImage image(QSize(870, 400) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(0xEE, 0xEE, 0xEE));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        ScenePainter::paintItem(p, item, false);
        return image;
    };
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage whole = drawn(window(180), ratio);
        for (const qreal height : {5'000.0, 20'000.0}) {
            const qint64 before = ScenePainter::shadowPixels();
            const QImage huge = drawn(window(height), ratio);
            EXPECT_LT(ScenePainter::shadowPixels() - before, 4'000'000) << height;
            // The top of both windows, with their shadows' top corners and sides.
            int worst = 0;
            for (int y = 0; y < int(120 * ratio); ++y)
                for (int x = 0; x < whole.width(); ++x) {
                    const QRgb a = whole.pixel(x, y), b = huge.pixel(x, y);
                    worst = std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                                      qAbs(qBlue(a) - qBlue(b))});
                }
            EXPECT_LE(worst, 2) << height;
        }
    }
}
