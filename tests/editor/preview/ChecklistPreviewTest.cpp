/*
 * Tests the checklist preview from its drawing rules up to the live widget. ChecklistScene::build
 * turns an Input of steps, configuration and selection into a Scene, whose items the tests look up
 * by role to check text, colour and position. The free functions for labels, dock modes and tints
 * and the FitToWidth scale are checked directly. The widget tests share a model, an editor state
 * and a virtual clock through a fixture: they fill the model, show the preview, and then click,
 * select or advance the clock to see which step it shows.
 */
#include "editor/preview/ChecklistPreview.h"
#include "editor/core/EditorState.h"
#include "editor/preview/ChecklistScene.h"
#include "editor/preview/FitToWidth.h"
#include "editor/preview/TestRunController.h"
#include "model/ProjectModel.h"
#include "support/VirtualScheduler.h"

#include "support/ModelPrinters.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

namespace {

using ChecklistScene::Input;

Input inputWith(const QList<ConfigDict>& steps, std::optional<int> selected = std::nullopt) {
    Input in;
    in.steps = steps;
    in.selectedStep = selected;
    return in;
}

QString textOf(const Scene& s, const QString& role) {
    const SceneItem* item = s.find(role);
    return item ? item->plainText() : QStringLiteral("<none>");
}

TEST(ChecklistSceneTest, NoStepsShowTheEmptyState) {
    const Input in = inputWith({});
    const Scene s = ChecklistScene::build(in);
    EXPECT_EQ(textOf(s, "title"), QStringLiteral("No steps yet"));
    EXPECT_EQ(textOf(s, "message"), QStringLiteral("Add a step from the library on the left."));
    EXPECT_EQ(s.find("hero")->iconSpec, QStringLiteral("name:Checklist"));
    EXPECT_EQ(textOf(s, "sidebar.suggested"), QStringLiteral("SUGGESTED"));
    EXPECT_TRUE(s.all("sidebar.row.").isEmpty());
    EXPECT_FALSE(s.find("sidebar.completed"));
    EXPECT_EQ(s.find("continue")->fill, QColor(0x00, 0x7A, 0xFF));
    EXPECT_EQ(textOf(s, "footer.identifier"), QString());
    EXPECT_EQ(s.find("window")->rect.width(), 760);
    EXPECT_EQ(s.find("window")->rect.height(), 400);
}

TEST(ChecklistSceneTest, WindowPositionsPlaceTheWindowOnTheStage) {
    struct Case {
        ConfigDict step;
        qreal left, width;
        bool sidebar;
        QString suffix;
    };
    // The stage is 820 wide. The default window is centred with 30 on either side, "left" starts
    // at 0, "right" ends at 260 + 560 = 820, and "focus" leaves 130 on both sides. A position
    // narrows the window to 560 and drops the sidebar unless the step sets showSidebar. A value
    // that is not a string counts as no position.
    const Case cases[] = {
        {ConfigDict{}, 30, 760, true, ""},
        {ConfigDict{{"windowPosition", "left"}}, 0, 560, false, " · left"},
        {ConfigDict{{"windowPosition", "left"}, {"showSidebar", true}}, 0, 760, true, " · left"},
        {ConfigDict{{"windowPosition", "right"}}, 260, 560, false, " · right"},
        {ConfigDict{{"windowPosition", "focus"}}, 130, 560, false, " · focus"},
        {ConfigDict{{"windowPosition", "FOCUS"}}, 130, 560, false, " · FOCUS"},
        {ConfigDict{{"windowPosition", qint64(3)}}, 30, 760, true, ""},
    };
    for (const Case& c : cases) {
        const Scene s = ChecklistScene::build(inputWith({c.step}));
        const QRectF window = s.find("window")->rect;
        EXPECT_EQ(window.left(), c.left) << c.suffix.toStdString();
        EXPECT_EQ(window.width(), c.width) << c.suffix.toStdString();
        EXPECT_EQ(bool(s.find("sidebar")), c.sidebar) << c.suffix.toStdString();
        EXPECT_EQ(textOf(s, "footer.identifier"), c.suffix);
        // "FOCUS" places the window as "focus" does, but the backdrop appears just for the
        // lower-case spelling.
        EXPECT_EQ(bool(s.find("backdrop")), c.suffix == " · focus");
    }
    Input focus = inputWith({ConfigDict{{"windowPosition", "focus"}, {"blur", "yes"}}});
    focus.config = ConfigDict{{"blur", true}};
    EXPECT_EQ(ChecklistScene::build(focus).find("backdrop")->blur, 10); // a non-Boolean step blur is ignored
    // A Boolean on the step wins over the configuration: blur is still true there, yet the
    // backdrop stays with a blur of 0.
    focus.steps = {ConfigDict{{"windowPosition", "focus"}, {"blur", false}}};
    EXPECT_EQ(ChecklistScene::build(focus).find("backdrop")->blur, 0);
    EXPECT_TRUE(ChecklistScene::caption(focus).endsWith(QStringLiteral(" in focus mode")));
}

TEST(ChecklistSceneTest, StepsShowTheirKindsHeroesAndMockUps) {
    // One step for each case, picked below by its index. Several hold values that have to be
    // passed over or read in a second form: an empty button label, an integer where a Boolean is
    // expected, and a bundle-id given as a list.
    const QList<ConfigDict> steps = {
        ConfigDict{{"kind", "agreement"}, {"buttonLabel", ""}, {"document", "/Library/Terms/EULA.pdf"}},
        ConfigDict{{"kind", "script"}, {"item", "/Applications/Utilities/Terminal.app"}},
        ConfigDict{{"kind", "defaultApp"}, {"bundle-id", "com.apple.Safari"}, {"mayKeepCurrent", qint64(1)}},
        ConfigDict{{"kind", "screensharing"}, {"bundle-id", ConfigValue::strings({"us.zoom.xos"})}},
        ConfigDict{{"title", ""}, {"image", "https://example.com/a.png"}, {"movie", "m.mov"}},
        ConfigDict{{"kind", "dock"},
                   {"dockAction", ConfigValue::strings({"merge", "add"})},
                   {"dockItems", ConfigValue::strings(QStringList(15, "com.apple.mail"))}},
    };
    Scene s = ChecklistScene::build(inputWith(steps, 0));
    // The empty buttonLabel gives way to the default wording, and the document goes by its file
    // name without the path.
    EXPECT_EQ(textOf(s, "control.agree"), QStringLiteral("I agree"));
    EXPECT_TRUE(textOf(s, "mock.document.text").startsWith(QStringLiteral("EULA.pdf\nLorem ipsum")));
    EXPECT_EQ(s.find("continue")->fill,
              QColor(0xd2, 0xd2, 0xd7)); // not done before the walkthrough reaches it
    EXPECT_EQ(s.find("hero")->iconSpec, QStringLiteral("symbol:checkmark.circle"));

    s = ChecklistScene::build(inputWith(steps, 1));
    EXPECT_EQ(textOf(s, "mock.button.label"), QStringLiteral("Open Terminal…"));
    EXPECT_EQ(textOf(s, "mock.target"), QStringLiteral("/Applications/Utilities/Terminal.app"));
    // This step has no title key, so its kind supplies the title. Step 4 shows the contrast: a
    // title that is present but empty is kept.
    EXPECT_EQ(textOf(s, "title"), QStringLiteral("Script"));

    s = ChecklistScene::build(inputWith(steps, 2));
    EXPECT_EQ(textOf(s, "mock.choice.0.name"), QStringLiteral("Safari"));
    EXPECT_FALSE(s.find("mock.choice.keep")); // only the bool true adds it

    s = ChecklistScene::build(inputWith(steps, 3));
    EXPECT_TRUE(s.find("control.screenRecording.0"));
    EXPECT_EQ(textOf(s, "mock.hint"),
              QStringLiteral("System Settings › Privacy & Security › Screen & System Audio Recording"));

    s = ChecklistScene::build(inputWith(steps, 4));
    EXPECT_EQ(textOf(s, "title"), QString());                          // an empty title stays empty
    EXPECT_EQ(textOf(s, "hero.placeholder"), QStringLiteral("image")); // image wins over movie
    EXPECT_EQ(textOf(s, "hero.caption"), QStringLiteral("https://example.com/a.png"));
    EXPECT_TRUE(s.all("mock.").isEmpty());

    s = ChecklistScene::build(inputWith(steps, 5));
    // The modes come out in a fixed order, Add before Merge, although the step lists merge first.
    EXPECT_EQ(textOf(s, "mock.mode.0.title"), QStringLiteral("Add"));
    EXPECT_EQ(textOf(s, "mock.mode.1.title"), QStringLiteral("Merge"));
    // Of the 15 dock items 12 are drawn, numbered 0 to 11.
    EXPECT_TRUE(s.find("mock.dock.11"));
    EXPECT_FALSE(s.find("mock.dock.12"));
    EXPECT_EQ(s.find("mock.dock.10")->fill, QColor("#4285F4"));
    // An editor selection beyond the list shows the last step.
    EXPECT_EQ(ChecklistScene::shownIndex(inputWith(steps, 7)), 5);
}

TEST(ChecklistSceneTest, SharedRules) {
    using namespace ChecklistScene;
    // Underscores and asterisks go wherever they stand, even inside a word, which is why file_name
    // loses its own.
    EXPECT_EQ(stripMarkers(QStringLiteral("**Bold** __u__ _i_ *s* file_name")),
              QStringLiteral("Bold u i s filename"));
    EXPECT_EQ(buttonLabel(ConfigDict{{"item", "Safari.app"}}), QStringLiteral("Open Safari…"));
    // A bundle identifier is shown whole; the item above it loses just its .app ending.
    EXPECT_EQ(buttonLabel(ConfigDict{{"item", "com.apple.Safari"}}),
              QStringLiteral("Open com.apple.Safari…"));
    EXPECT_EQ(buttonLabel(ConfigDict{}), QStringLiteral("Open …"));
    // With no dockAction the mode is "add". mayKeepCurrent puts "keep" in front but does not
    // repeat it when the list already has it, and an empty string passes through as a mode of its
    // own.
    EXPECT_EQ(dockModes(ConfigDict{}), QStringList({"add"}));
    EXPECT_EQ(dockModes(ConfigDict{{"dockAction", "replace"}, {"mayKeepCurrent", true}}),
              QStringList({"keep", "replace"}));
    EXPECT_EQ(dockModes(ConfigDict{{"dockAction", ConfigValue::strings({"keep"})}, {"mayKeepCurrent", true}}),
              QStringList({"keep"}));
    EXPECT_EQ(dockModes(ConfigDict{{"dockAction", ""}}), QStringList({""}));
    EXPECT_EQ(dockItemName(QStringLiteral("/Applications/Safari.app")), QStringLiteral("Safari"));
    EXPECT_EQ(dockItemName(QStringLiteral("Documents:stack")), QStringLiteral("Documents"));
    EXPECT_EQ(dockItemName(QStringLiteral("~/Downloads")), QStringLiteral("Downloads"));
    // Neither the step's colour nor the accent colour can be parsed, so the built-in blue is left.
    EXPECT_EQ(stepTint(ConfigDict{{"iconColor", "nope"}}, ConfigDict{{"accentColor", "bad"}}),
              QColor("#007AFF"));
    EXPECT_EQ(kindSymbol(StepKind::screensharing), kindSymbol(StepKind::dock));
}

TEST(FitToWidthTest, ScalesDownNeverUp) {
    EXPECT_DOUBLE_EQ(FitToWidth::scale(600, 300), 0.5);
    EXPECT_DOUBLE_EQ(FitToWidth::scale(600, 900), 1);
    // A width of nought on either side gives 1, so the scale is never a division by zero or a
    // preview shrunk to nothing.
    EXPECT_DOUBLE_EQ(FitToWidth::scale(0, 300), 1);
    EXPECT_DOUBLE_EQ(FitToWidth::scale(600, 0), 1);
}

// Holds what a preview follows while it lives: later changes to the editor's selection alter the
// step shown. The tests keep the preview in a local, so it is destroyed before these members. The
// clock is not passed to the preview, yet advancing it moves the walkthrough on without any real
// waiting.
class ChecklistPreviewTest : public ::testing::Test {
protected:
    std::unique_ptr<ChecklistPreview> show(int width) {
        auto p = std::make_unique<ChecklistPreview>(model, editor);
        p->resize(width, 900);
        p->show();
        // Lets the pending show and layout events run, so that the scale and the child widgets are
        // settled when the test reads them.
        QApplication::processEvents();
        return p;
    }
    QString shownTitle(const ChecklistPreview& p) { return textOf(p.scene(), "title"); }
    VirtualScheduler clock;
    ProjectModel model;
    EditorState editor;
};

TEST_F(ChecklistPreviewTest, WalkthroughClicksAndTheEditorsSelectionChooseTheStep) {
    ConfigDict config{{"openWhenFinished", ""}};
    config.insert("steps", ConfigValue::dicts({ConfigDict{{"title", "One"}}, ConfigDict{{"title", "Two"}},
                                               ConfigDict{{"title", "Three"}, {"kind", "agreement"}}}));
    model.setSetupChecklist(config);
    // Of this width 56 is not available to the stage; the remaining 410 is half of 820, hence the
    // scale of 0.5.
    auto p = show(820 / 2 + 56);
    EXPECT_NEAR(p->scale(), 0.5, 1e-9);
    ASSERT_TRUE(p->findChild<QWidget*>("checklistPreview.window"));
    EXPECT_EQ(shownTitle(*p), QStringLiteral("One"));
    p->findChild<QAbstractButton*>("checklistPreview.walkThrough")->click();
    // One advance of 1400 finishes the first step and moves on to the second. Three of them,
    // spread over this test, finish all three steps.
    clock.advance(1400);
    EXPECT_EQ(shownTitle(*p), QStringLiteral("Two"));
    EXPECT_TRUE(p->scene().find("sidebar.completed"));
    EXPECT_TRUE(p->scene().find("sidebar.row.0.check"));
    p->clickSidebarRow(0); // pins that step while the walkthrough goes on
    clock.advance(1400);
    EXPECT_EQ(shownTitle(*p), QStringLiteral("One"));
    // A selection made in the editor replaces the step pinned by the sidebar click.
    editor.setSelectedStep(2);
    EXPECT_EQ(shownTitle(*p), QStringLiteral("Three"));
    auto* agree = p->findChild<QAbstractButton*>("checklistPreview.agree");
    ASSERT_TRUE(agree);
    // The agreement is shown before the walkthrough has completed it, so its box is still clear;
    // it gets ticked by the walkthrough, as the button is disabled.
    EXPECT_FALSE(agree->isChecked());
    EXPECT_FALSE(agree->isEnabled());
    clock.advance(1400);
    EXPECT_TRUE(p->run().allStepsDone());
    EXPECT_EQ(p->findChild<QAbstractButton*>("checklistPreview.agree"), agree) << "controls update in place";
    EXPECT_TRUE(agree->isChecked());
    // The ending of the caption comes from the empty openWhenFinished set at the top of the test.
    EXPECT_EQ(p->caption(), QStringLiteral("All steps completed — Done quits and opens nothing"));
    p->findChild<QAbstractButton*>("checklistPreview.reset")->click();
    // Reset leaves no step chosen by the preview, and the caption returns to its opening text.
    EXPECT_FALSE(p->previewStep());
    EXPECT_TRUE(p->caption().startsWith(QStringLiteral("Live preview — approximation")));
}

TEST_F(ChecklistPreviewTest, ClosingMidWalkthroughLeavesNothingBehind) {
    model.setSetupChecklist(ConfigDict{{"steps", ConfigValue::dicts({ConfigDict{}, ConfigDict{}})}});
    auto p = show(900);
    p->findChild<QAbstractButton*>("checklistPreview.walkThrough")->click();
    p.reset();
    // Runs whatever was still scheduled when the preview was destroyed. There is no value to
    // compare: a callback that still reached into the dead widget would be likely to crash here.
    clock.advance(10000);
    SUCCEED();
}

} // namespace
