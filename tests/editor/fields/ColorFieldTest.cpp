#include "FieldFixture.h"

#include "editor/fields/ColorChooser.h"
#include "editor/fields/ColorField.h"
#include "look/FieldChrome.h"

#include "model/NamedColors.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

class ColorFields : public FieldFixture {
protected:
    void TearDown() override { ColorChooser::setBackend({}); }
    ColorField* make(const QString& key = "accentColor") {
        field = std::make_unique<ColorField>("Accent color", config().value(key),
                                             ColorField::Options{.placeholder = "#007AFF"});
        return field.get();
    }
    FieldChrome* text() { return find<FieldChrome>(field.get(), "color.Accent color"); }
    std::unique_ptr<ColorField> field;
};

TEST_F(ColorFields, TypedTextValidityAndSwatch) {
    struct Case {
        const char* typed;
        bool valid;
        const char* swatch;
    };
    const Case cases[] = {
        {"#abc", true, "#AABBCC"},      {"abc", false, "#007AFF"},          {" #abcdef", false, "#007AFF"},
        {"##teal", true, nullptr},      {"##accentColor", true, "#007AFF"}, {"##automatic", true, "#007AFF"},
        {"##nosuch", false, "#007AFF"}, {"#12345678", false, "#007AFF"},
    };
    make();
    EXPECT_TRUE(field->isValid());
    EXPECT_EQ(field->swatch(), QColor("#007AFF"));
    for (const Case& c : cases) {
        retype(text(), c.typed);
        EXPECT_EQ(stored().value("accentColor"), ConfigValue(c.typed)) << c.typed;
        EXPECT_EQ(text()->isInvalid(), !c.valid) << c.typed;
        const QString swatch = c.swatch ? QString(c.swatch) : *NamedColors::hex("teal");
        EXPECT_EQ(field->swatch(), colorFromHex(swatch).value()) << c.typed;
    }
    clear(text());
    EXPECT_FALSE(stored().contains("accentColor"));
}

TEST_F(ColorFields, NamedMenuAndWell) {
    store({{"accentColor", "##red"}});
    make();
    QToolButton* menuButton = find<QToolButton>(field.get(), "colorMenu.Accent color");
    QAction* clear = menuButton->menu()->findChild<QAction*>("colorOption.clear");
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->icon().isNull());
    EXPECT_FALSE(menuButton->menu()->findChild<QAction*>("colorOption.teal")->icon().isNull());
    clear->trigger();
    EXPECT_EQ(stored().value("accentColor"), ConfigValue("##clear"));
    EXPECT_FALSE(text()->isInvalid());

    ColorChooser::setBackend([](const QColor&) { return QColor(26, 43, 60); });
    find<QPushButton>(field.get(), "colorPicker.Accent color")->click();
    EXPECT_EQ(stored().value("accentColor"), ConfigValue("#1A2B3C"));
    ColorChooser::setBackend([](const QColor&) { return std::nullopt; });
    find<QPushButton>(field.get(), "colorPicker.Accent color")->click();
    EXPECT_EQ(stored().value("accentColor"), ConfigValue("#1A2B3C"));
}

TEST_F(ColorFields, LightDarkValueKeepsTheOtherAppearance) {
    store({{"accentColor", ConfigDict{{"light", "#FFFFFF"}, {"dark", "#000000"}}}});
    make();
    EXPECT_EQ(text()->text(), "#FFFFFF");
    EXPECT_EQ(field->swatch(), QColor("#FFFFFF"));
    retype(text(), "#FF0000");
    EXPECT_EQ(stored().value("accentColor"),
              ConfigValue(ConfigDict{{"light", "#FF0000"}, {"dark", "#000000"}}));
    ColorChooser::setBackend([](const QColor&) { return QColor(0, 0, 255); });
    find<QPushButton>(field.get(), "colorPicker.Accent color")->click();
    EXPECT_EQ(stored().value("accentColor"),
              ConfigValue(ConfigDict{{"light", "#0000FF"}, {"dark", "#000000"}}));
    clear(text());
    EXPECT_EQ(stored().value("accentColor"), ConfigValue(ConfigDict{{"dark", "#000000"}}));
    EXPECT_EQ(text()->text(), "#000000");
}

TEST_F(ColorFields, HexTextRoundsEachChannel) {
    EXPECT_EQ(ColorField::hexText(QColor(26, 43, 60)), "#1A2B3C");
    EXPECT_EQ(ColorField::hexText(QColor::fromRgbF(0.5f, 1.0f, 0.0f)), "#80FF00");
}

} // namespace
