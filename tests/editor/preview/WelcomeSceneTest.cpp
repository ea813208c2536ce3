#include "editor/preview/WelcomeScene.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

QString textOf(const Scene& s, const char* role) {
    const SceneItem* item = s.find(QString::fromLatin1(role));
    return item ? item->plainText() : QStringLiteral("<none>");
}

TEST(WelcomeSceneTest, AnEmptyConfigurationIsDarkWithWhiteText) {
    const Scene s = WelcomeScene::build({}, {640, 400});
    EXPECT_EQ(s.find("background")->fill, QColor(0x3b, 0x4a, 0x6b));
    EXPECT_EQ(s.find("background")->blur, 14);
    EXPECT_FALSE(s.find("background.cover"));
    EXPECT_EQ(textOf(s, "title"), QStringLiteral("Welcome"));
    EXPECT_EQ(s.find("title")->color, QColor(Qt::white));
    EXPECT_EQ(s.find("title")->font.pixelSize(), 40);
    EXPECT_EQ(s.find("continue.label")->color, QColor(Qt::white));
    EXPECT_EQ(textOf(s, "languages"), QStringLiteral("Change Language · all macOS languages"));
    EXPECT_FALSE(s.find("veil"));
}

TEST(WelcomeSceneTest, BackgroundDarknessAndTextColours) {
    auto dark = [](const char* background) {
        return WelcomeScene::isDarkBackground(ConfigDict{{"background", background}});
    };
    EXPECT_FALSE(dark("#FFFFFF"));
    EXPECT_FALSE(dark("#808080"));
    EXPECT_TRUE(dark("#7f7f7f"));
    EXPECT_FALSE(dark("#abc"));
    EXPECT_TRUE(dark("/Library/pic.jpg"));
    EXPECT_TRUE(dark("photo.jpg"));
    EXPECT_TRUE(
        WelcomeScene::build(ConfigDict{{"background", "photo.jpg"}}, {640, 400}).find("background.cover"));
    EXPECT_EQ(WelcomeScene::textColor(ConfigDict{{"background", "#FFFFFF"}}, "titleColor"),
              QColor(0x1d, 0x1d, 0x1f));
    EXPECT_EQ(
        WelcomeScene::textColor(ConfigDict{{"background", "#FFFFFF"}, {"titleColor", "red"}}, "titleColor"),
        QColor(Qt::white));
}

TEST(WelcomeSceneTest, TitleFontLanguagesBlurAndVeil) {
    auto size = [](const ConfigValue& v) {
        return WelcomeScene::titleFont(ConfigDict{{"titleFontSize", v}}).pixelSize();
    };
    EXPECT_EQ(size(qint64(30)), 22);
    EXPECT_EQ(size(qint64(90)), 60);
    EXPECT_EQ(size(qint64(120)), 64);
    EXPECT_EQ(size("60"), 40);
    EXPECT_EQ(size(std::numeric_limits<double>::quiet_NaN()), 40);
    const QFont f = WelcomeScene::titleFont(
        ConfigDict{{"titleFontStyle", "SemiBold Italic"}, {"titleFont", "No Such Face"}});
    EXPECT_EQ(f.weight(), QFont::DemiBold);
    EXPECT_TRUE(f.italic());
    EXPECT_EQ(WelcomeScene::titleFont(ConfigDict{{"titleFontStyle", "Black"}}).weight(), QFont::Bold);
    EXPECT_EQ(WelcomeScene::titleFont(ConfigDict{{"titleFontStyle", "ExtraLight"}}).weight(), QFont::Light);
    EXPECT_EQ(WelcomeScene::languagesLabel(ConfigDict{{"languages", ConfigValue::strings({"en"})}}),
              QStringLiteral("1 languages"));
    const Scene s = WelcomeScene::build(
        ConfigDict{{"blur", false}, {"showLanguages", false}, {"showWelcome", false}, {"title", ""}},
        {640, 400});
    EXPECT_EQ(s.find("background")->blur, 0);
    EXPECT_FALSE(s.find("languages"));
    EXPECT_FALSE(s.find("title"));
    EXPECT_TRUE(s.find("continue"));
    EXPECT_EQ(textOf(s, "veil.text"), QStringLiteral("showWelcome is off — this screen is skipped"));
    EXPECT_TRUE(WelcomeScene::build(ConfigDict{{"blur", "false"}}, {640, 400}).find("background")->blur > 0);
    EXPECT_EQ(WelcomeScene::cardSize({2000, 2000}), QSizeF(760, 475));
    EXPECT_EQ(WelcomeScene::cardSize({800, 200}), QSizeF(320, 200));
}

// The veil's note names why the screen is dimmed; it never sits on the title
// or the button it dims, whatever the title's size and the card's.
TEST(WelcomeSceneTest, TheVeilsNoteLeavesTheTitleAndButtonClear) {
    const struct {
        ConfigDict welcome;
        QSizeF size;
    } cases[] = {
        {{}, {640, 400}},
        {{}, {760, 475}},
        {{}, {320, 200}},
        {{{"titleFontSize", 60}}, {640, 400}},
        {{{"title", "Welcome to your new Mac at Example Corporation"}}, {640, 400}},
        {{{"showLanguages", false}}, {320, 200}},
    };
    for (const auto& c : cases) {
        ConfigDict welcome = c.welcome;
        welcome.set(QStringLiteral("showWelcome"), ConfigValue(false));
        const Scene s = WelcomeScene::build(welcome, c.size);
        const SceneItem* note = s.find(QStringLiteral("veil.text"));
        ASSERT_TRUE(note);
        EXPECT_TRUE(QRectF(QPointF(0, 0), c.size).contains(note->rect)) << c.size.width();
        for (const char* role : {"title", "continue", "languages"}) {
            if (const SceneItem* other = s.find(QString::fromLatin1(role))) {
                EXPECT_FALSE(note->rect.intersects(other->rect)) << role << " in " << c.size.width();
            }
        }
    }
}

} // namespace
