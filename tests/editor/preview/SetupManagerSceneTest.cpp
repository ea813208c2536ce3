/*
 * Builds scenes straight from configuration dictionaries, without a widget or a clock, and checks
 * the items that come out. An Input carries the configuration, the actions, the state of the run
 * and the saved user entry, and build turns it into a list of items with roles such as
 * "tile.0.label". The tests look items up by role and compare text, colour and geometry in
 * unscaled points of an 800 by 650 window. A role that is absent is a result too, since build
 * leaves out what should not show.
 */
#include "editor/preview/SetupManagerScene.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using State = TestRunController::State;
using Tile = TestRunController::TileState;

// build reads actions from the Input and not from the configuration, so they are copied over here.
// Entries that are not dictionaries are skipped, and a missing or wrongly typed list leaves the
// actions empty. Without a second argument the run is idle.
Scene sceneOf(const ConfigDict& config, ActionStrip::Run run = {}) {
    SetupManagerScene::Input in;
    in.config = config;
    const ConfigValue* list = config.find(QStringLiteral("enrollmentActions"));
    if (list && list->isArray())
        for (const ConfigValue& v : list->array())
            if (v.isDict())
                in.actions.append(v.dict());
    in.run = run;
    return SetupManagerScene::build(in);
}

// Repeats one dictionary count times, for tests where the number of tiles matters and their
// content does not.
ConfigValue actions(int count, const ConfigDict& each = ConfigDict{{"shell", "/bin/true"}}) {
    return ConfigValue::dicts(QList<ConfigDict>(count, each));
}

// Tells a missing item from one with empty text: the first gives the marker, the second an empty
// string.
QString textOf(const Scene& scene, const QString& role) {
    const SceneItem* item = scene.find(role);
    return item ? item->plainText() : QStringLiteral("<none>");
}

TEST(SetupManagerSceneTest, AnEmptyConfigurationShowsEveryDefault) {
    const Scene s = sceneOf({});
    EXPECT_EQ(s.size, QSizeF(800, 650));
    EXPECT_FALSE(s.find("banner"));
    ASSERT_TRUE(s.find("icon"));
    EXPECT_EQ(s.find("icon")->iconSpec, QStringLiteral("name:AppIcon"));
    EXPECT_EQ(s.find("icon")->rect.size(), QSizeF(108, 108));
    EXPECT_EQ(textOf(s, "title"), QStringLiteral("Welcome to Setup Manager"));
    EXPECT_EQ(s.find("title")->color, QColor(0x1d, 0x1d, 0x1f));
    EXPECT_EQ(textOf(s, "message"), QStringLiteral("Setup Manager is configuring your Mac…"));
    EXPECT_TRUE(s.find("globe"));
    EXPECT_FALSE(s.find("globe.shield"));
    // The row item exists even without actions, with no width and no tiles in it.
    EXPECT_EQ(s.find("strip.row")->rect.width(), 0);
    EXPECT_TRUE(s.all("tile.").isEmpty());
    EXPECT_FALSE(s.find("progress.fill"));
    EXPECT_EQ(textOf(s, "status"), QStringLiteral("Getting Ready…"));
    EXPECT_FALSE(s.find("footer.help"));
    EXPECT_EQ(s.find("footer.about")->color, QColor(0x0A, 0x7A, 0xFF));
    EXPECT_EQ(s.find("background")->fill, QColor(Qt::white));
    EXPECT_FALSE(s.find("finalButton"));
    // The footer sits 24 points above the window's bottom edge.
    EXPECT_NEAR(s.find("footer.logo")->rect.center().y(), 650 - 24 - 10, 2);
}

TEST(SetupManagerSceneTest, BannerColoursTitleBlockAndHelp) {
    // The title and icon are both set because a banner hides the block otherwise. For help and
    // networkCheck the presence of the key is what counts: help shows although its value is false,
    // and the shield appears for an empty dictionary.
    Scene s = sceneOf({{"banner", "#FF0000"},
                       {"title", "T"},
                       {"icon", "symbol:gear"},
                       {"help", false},
                       {"networkCheck", ConfigDict{}}});
    ASSERT_TRUE(s.find("banner"));
    EXPECT_EQ(s.find("banner")->fill, QColor(0xFF, 0, 0));
    EXPECT_EQ(s.find("title")->color, QColor(Qt::white));
    EXPECT_TRUE(s.find("title.capsule"));
    EXPECT_TRUE(s.find("footer.help"));
    EXPECT_TRUE(s.find("globe.shield"));

    // A colour that cannot be parsed still gives a banner, in the same blue as the footer's about
    // item, whereas a picture that cannot be loaded gives none.
    s = sceneOf({{"banner", "#nothex"}});
    EXPECT_EQ(s.find("banner")->fill, QColor(0x0A, 0x7A, 0xFF));
    // A banner with a title but no icon, or the reverse, hides the whole block.
    s = sceneOf({{"banner", "#123456"}, {"title", "Hi"}});
    EXPECT_FALSE(s.find("title"));
    EXPECT_FALSE(s.find("icon"));
    s = sceneOf({{"banner", "#123456"}, {"icon", "symbol:gear"}});
    EXPECT_FALSE(s.find("title"));
    s = sceneOf({{"banner", "#123456"}, {"icon", "symbol:gear"}, {"title", "Hi %serial:4%"}});
    EXPECT_EQ(textOf(s, "title"), QStringLiteral("Hi C02X"));
    // Without a banner the block shows with its defaults.
    s = sceneOf({{"title", ""}});
    EXPECT_EQ(textOf(s, "title"), QStringLiteral("Welcome to Setup Manager"));
}

TEST(SetupManagerSceneTest, BannerPicturesAreDrawnAtHalfSizePastEightHundredPixels) {
    QTemporaryDir dir;
    struct Case {
        int width, height;
        QSizeF drawn;
    };
    // The three cases sit around the limit. 1600 is halved to 800 by 247 and fills the banner's
    // height exactly, 800 is still drawn at full size, and 801 is the first width to be halved,
    // giving 400.5.
    for (const Case& c :
         {Case{1600, 494, {800, 247}}, Case{800, 100, {800, 100}}, Case{801, 200, {400.5, 100}}}) {
        const QString path = dir.filePath(QStringLiteral("banner-%1.png").arg(c.width));
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        ASSERT_TRUE(image.save(path));
        const Scene s = sceneOf({{"banner", path}});
        ASSERT_TRUE(s.find("banner")) << c.width;
        EXPECT_EQ(s.find("banner")->rect.size(), c.drawn) << c.width;
        // QRectF::bottom() is top plus height, without the off-by-one of QRect, so an exact
        // comparison with 247 works for each height.
        EXPECT_EQ(s.find("banner")->rect.bottom(), 247); // bottom centre of the banner
    }
    EXPECT_FALSE(sceneOf({{"banner", dir.filePath("missing.png")}}).find("banner"));
}

TEST(SetupManagerSceneTest, Backgrounds) {
    EXPECT_TRUE(sceneOf({{"background", "wallpaper"}}).find("background")->gradient);
    // A broken hex value gets its own light gray, which differs from the white used for a missing
    // file or an unknown word in the two last checks.
    EXPECT_EQ(sceneOf({{"background", "#zz"}}).find("background")->fill, QColor(0xec, 0xec, 0xee));
    EXPECT_EQ(sceneOf({{"background", "##orange"}}).find("background")->fill.isValid(), true);
    EXPECT_EQ(sceneOf({{"background", "/no/such/file.png"}}).find("background")->fill, QColor(Qt::white));
    EXPECT_EQ(sceneOf({{"background", "sunset"}}).find("background")->fill, QColor(Qt::white));
}

TEST(SetupManagerSceneTest, FinalCountdownAndFinalButton) {
    using SetupManagerScene::finalCountdown;
    // A missing value, a number stored as a string and NaN all count as not set and give 60.
    // Usable numbers are cut to whole seconds and kept at 0 or above, so 2.9 gives 2 and -5 gives
    // 0.
    EXPECT_EQ(finalCountdown({}), 60);
    EXPECT_EQ(finalCountdown({{"finalCountdown", "10"}}), 60);
    EXPECT_EQ(finalCountdown({{"finalCountdown", qint64(-5)}}), 0);
    EXPECT_EQ(finalCountdown({{"finalCountdown", 2.9}}), 2);
    EXPECT_EQ(finalCountdown({{"finalCountdown", std::numeric_limits<double>::quiet_NaN()}}), 60);
    // Converting a double outside the range of qint64 is undefined in C++, so the value has to be
    // clamped before the cast.
    EXPECT_EQ(finalCountdown({{"finalCountdown", 1e300}}), std::numeric_limits<qint64>::max());

    using SetupManagerScene::finalButtonLabel;
    EXPECT_EQ(finalButtonLabel({}, std::nullopt), QStringLiteral("Continue"));
    // The number is shown for a countdown above zero. Both an absent countdown and 0 give the bare
    // label.
    EXPECT_EQ(finalButtonLabel({{"finalAction", "restart"}}, 42), QStringLiteral("Restart (42)"));
    EXPECT_EQ(finalButtonLabel({{"finalAction", "shutdown"}}, 0), QStringLiteral("Shut Down"));
    // Action names are case-sensitive, so "Restart" is an unknown value and falls back to the
    // default label.
    EXPECT_EQ(finalButtonLabel({{"finalAction", "Restart"}}, std::nullopt), QStringLiteral("Continue"));
    // An empty optional means that there is no button at all, even though a countdown is given.
    EXPECT_EQ(finalButtonLabel({{"finalAction", "none"}}, 5), std::nullopt);

    SetupManagerScene::Input in;
    in.config = ConfigDict{{"finishedMessage", "**Done**"}};
    in.run.state = State::finished;
    in.countdown = 42;
    Scene s = SetupManagerScene::build(in);
    EXPECT_EQ(textOf(s, "finalButton.label"), QStringLiteral("Continue (42)"));
    EXPECT_EQ(textOf(s, "status"), QStringLiteral("Done"));
    // The asterisks are read as markup: they vanish from the plain text and leave the strong style
    // on its first character.
    EXPECT_EQ(s.find("status")->text.stylesAt(0), StyledText::strong);
    in.config.insert("finalAction", "none");
    EXPECT_FALSE(SetupManagerScene::build(in).find("finalButton"));
}

TEST(SetupManagerSceneTest, StatusLineNamesTheCurrentStep) {
    SetupManagerScene::Input in;
    in.actions = {ConfigDict{{"shell", "a"}}, ConfigDict{{"label", "Install %model-short%"}, {"policy", "x"}},
                  ConfigDict{{"recon", true}}, ConfigDict{}, ConfigDict{}};
    // A running tile decides the step: index 1 is running, so the line reads step 2, with the
    // action's own label and its placeholder filled in.
    in.run = {State::running, {Tile::done, Tile::running, Tile::pending, Tile::pending, Tile::pending}};
    EXPECT_EQ(SetupManagerScene::statusLine(in).text, QStringLiteral("Install MacBook (Step 2 of 5)"));
    // Between two actions no tile is running. The last finished one, index 2, stays current, so
    // the line does not jump ahead. Without a label the action's kind gives the name.
    in.run.tileStates = {Tile::done, Tile::done, Tile::done, Tile::pending, Tile::pending};
    EXPECT_EQ(SetupManagerScene::statusLine(in).text, QStringLiteral("Inventory (Step 3 of 5)"));
    // Before the first action starts, the line already names step 1.
    in.run.tileStates = QList<Tile>(5, Tile::pending);
    EXPECT_EQ(SetupManagerScene::statusLine(in).text, QStringLiteral("Shell (Step 1 of 5)"));
    // The message shows one line while running.
    in.config = ConfigDict{{"message", ""}};
    // The item is still there with empty text; a missing one would give the marker from textOf.
    EXPECT_EQ(textOf(SetupManagerScene::build(in), "message"), QString());
}

TEST(SetupManagerSceneTest, TheStripCentresTheCurrentTile) {
    // Five tiles of 125 with four gaps of 22 make a row of 713. The first tile's centre lies (713
    // - 125) / 2 = 294 left of the row's centre, hence the shift by that amount.
    Scene s = sceneOf({{"enrollmentActions", actions(5)}});
    // Idle: shifted 294 points right so that the first tile is centred.
    const QRectF row = s.find("strip.row")->rect;
    EXPECT_DOUBLE_EQ(row.center().x(), 400 + 294);
    EXPECT_DOUBLE_EQ(s.find("tile.0")->rect.center().x(), 400);
    EXPECT_FALSE(s.find("tile.0")->transform);
    EXPECT_GT(s.find("tile.4")->rect.right(), 800); // partly or wholly outside

    // The current tile is the middle one of five, so the row needs no shift to centre it.
    s = sceneOf({{"enrollmentActions", actions(5)}},
                {State::running, {Tile::done, Tile::done, Tile::running, Tile::pending, Tile::pending}});
    const SceneItem* current = s.find("tile.2");
    ASSERT_TRUE(current && current->transform);
    EXPECT_DOUBLE_EQ(current->rect.center().x(), 400);
    // The rect keeps the layout position and the growth lives in the transform alone, so
    // neighbours do not move. Mapping the rect gives the drawn size, 142.5 wide, and a centre 3
    // points higher.
    const QRectF grown = current->transform->mapRect(current->rect);
    EXPECT_NEAR(grown.width(), 125 * 1.14, 1e-9);
    EXPECT_NEAR(grown.center().y(), current->rect.center().y() - 3, 1e-9);
    // The current tile is drawn above its neighbours.
    EXPECT_EQ(s.all("tile.").last()->role.section('.', 0, 1), QStringLiteral("tile.2"));
    EXPECT_EQ(s.find("tile.0.badge.mark")->symbol, QStringLiteral("checkmark"));
    EXPECT_EQ(s.find("tile.2.badge.mark")->kind, SceneItem::Kind::spinner);
    EXPECT_EQ(s.find("tile.3.badge.mark")->symbol, QStringLiteral("ellipsis"));

    // One action: never shifted, current while running and finished.
    s = sceneOf({{"enrollmentActions", actions(1)}}, {State::finished, {Tile::done}});
    EXPECT_DOUBLE_EQ(s.find("strip.row")->rect.center().x(), 400);
    EXPECT_TRUE(s.find("tile.0")->transform);
}

TEST(SetupManagerSceneTest, ManyActionsLayOutOnlyTheTilesThatCanShow) {
    const Scene s =
        sceneOf({{"enrollmentActions", actions(5000)}}, {State::running, QList<Tile>(5000, Tile::pending)});
    // The row keeps its full width of 734978 although few tiles are built. Tile centres are 147
    // apart starting at 400, so tile 3 begins at 778.5, just inside the window, while tile 6
    // begins at 1219.5.
    EXPECT_DOUBLE_EQ(s.find("strip.row")->rect.width(), 5000 * 125 + 4999 * 22);
    EXPECT_TRUE(s.find("tile.0"));
    EXPECT_TRUE(s.find("tile.3"));
    EXPECT_FALSE(s.find("tile.6"));
}

TEST(SetupManagerSceneTest, TileKindsLabelsAndSurfaces) {
    QTemporaryDir dir;
    const QString red = dir.filePath("red.png");
    QImage picture(8, 8, QImage::Format_ARGB32);
    // One flat colour, so the automatic tile colour taken from this picture has a single possible
    // result.
    picture.fill(QColor(200, 0, 0));
    ASSERT_TRUE(picture.save(red));
    const QList<ConfigDict> list = {
        ConfigDict{{"waitForUserEntry", true}, {"wait", qint64(3)}},
        ConfigDict{{"shell", "x"}, {"tileColor", "##clear"}},
        ConfigDict{{"shell", "x"}, {"tileColor", "##automatic"}, {"icon", red}},
        ConfigDict{{"shell", "x"}, {"tileColor", "##automatic"}, {"icon", "symbol:gear"}},
        ConfigDict{{"shell", "x"}, {"tileColor", ""}},
        ConfigDict{{"shell", "x"}, {"tileColor", "#FFFF00"}},
        ConfigDict{{"shell", "x"}, {"tileColor", "#808080"}},
    };
    SetupManagerScene::Input in;
    // The label switch is given as a string here, and the loop below still finds a label on each
    // tile, so a string does not count as true.
    in.config = ConfigDict{{"tileColor", "#0000FF"}, {"hideActionLabels", "true"}};
    in.actions = list;
    for (int c = 0; c < list.size(); ++c) {
        in.stripPosition = c; // centre each tile in turn so it is laid out
        const Scene s = SetupManagerScene::build(in);
        const QString t = QStringLiteral("tile.%1").arg(c);
        const SceneItem* tile = s.find(t);
        const SceneItem* label = s.find(t + ".label");
        ASSERT_TRUE(tile && label) << c;
        switch (c) {
        // With neither label nor colour of its own, this action shows the name and symbol of its
        // kind and takes the top-level colour.
        case 0:
            EXPECT_EQ(label->plainText(), QStringLiteral("User Entry"));
            ASSERT_TRUE(s.find(t + ".icon"));
            EXPECT_EQ(s.find(t + ".icon")->iconSpec, QStringLiteral("symbol:person.crop.circle"));
            EXPECT_EQ(tile->fill, QColor(0, 0, 0xFF)); // the top-level colour
            EXPECT_EQ(label->color, QColor(Qt::white));
            break;
        // A clear tile loses its shadow and gloss together with its fill, and its label turns dark
        // as it stands on the window's background.
        case 1:
            EXPECT_FALSE(tile->fill.isValid());
            EXPECT_FALSE(tile->shadow);
            EXPECT_FALSE(s.find(t + ".gloss"));
            EXPECT_EQ(label->color, QColor(0x1d, 0x1d, 0x1f));
            break;
        // The automatic colour is taken from the icon's picture.
        case 2:
            EXPECT_EQ(tile->fill, QColor(200, 0, 0));
            break;
        case 3:
        // A symbol has no picture to take a colour from, so automatic falls back to the neutral
        // gray. An empty tileColor gives the same gray and does not fall through to the top-level
        // blue.
        case 4:
            EXPECT_EQ(tile->fill, QColor(0xEA, 0xEA, 0xE9));
            break;
        // The label colour follows the tile's brightness: yellow is light enough for dark text,
        // while the mid gray in the next case still gets white.
        case 5:
            EXPECT_EQ(label->color, QColor(0x1d, 0x1d, 0x1f));
            break;
        case 6:
            EXPECT_EQ(label->color, QColor(Qt::white));
            break;
        }
    }
    in.config.insert("hideActionLabels", true);
    EXPECT_FALSE(SetupManagerScene::build(in).find("tile.0.label"));
}

TEST(SetupManagerSceneTest, TileLabelsUseTheConfiguredUserEntryAndCutLongLabels) {
    const ConfigDict config{
        {"userEntry", ConfigDict{{"department", ConfigDict{{"default", "Sales"}}}}},
        {"enrollmentActions",
         ConfigValue::dicts(
             {ConfigDict{{"shell", "x"}, {"label", "Setup for %department%"}},
              ConfigDict{{"shell", "x"}, {"label", "A label far too long for any tile at all"}}})}};
    // The Input is filled by hand because sceneOf has no way to pass saved user entry. Saved and
    // default department differ, so each text shows which of the two it used.
    SetupManagerScene::Input in;
    in.config = config;
    in.actions = {config.path("enrollmentActions").value().array()[0].dict(),
                  config.path("enrollmentActions").value().array()[1].dict()};
    in.savedUserEntry = {{"department", "Finance"}};
    in.run = {State::running, {Tile::running, Tile::pending}};
    const Scene s = SetupManagerScene::build(in);
    EXPECT_EQ(textOf(s, "tile.0.label"), QStringLiteral("Setup for Sales"));
    // The status line uses the saved value.
    EXPECT_EQ(textOf(s, "status"), QStringLiteral("Setup for Finance (Step 1 of 2)"));
    const SceneItem* longLabel = s.find("tile.1.label");
    // The label is 12 points narrower than its tile of 125, and a single line means that a long
    // text is cut and not wrapped.
    EXPECT_EQ(longLabel->rect.width(), 113);
    EXPECT_EQ(longLabel->maxLines, 1);
}

TEST(SetupManagerSceneTest, ConfigurationTextsStayPlainText) {
    // Tags and entities must come through character by character. If the text were handled as
    // HTML, the tags would vanish and the entity would turn into a plain ampersand.
    const Scene s = sceneOf({{"title", "<b>Bold?</b> &amp;"}, {"message", "<i>x</i>"}});
    EXPECT_EQ(textOf(s, "title"), QStringLiteral("<b>Bold?</b> &amp;"));
    EXPECT_EQ(textOf(s, "message"), QStringLiteral("<i>x</i>"));
}

} // namespace
