/*
 * Shows a whole preview widget for a project model and checks what the user sees: window size,
 * shadow, texts, repainted regions, and the course of a test run. Edits go into the shared model,
 * clicks and keys go to child widgets found by object name, and results are read back from the
 * scene, the run controller or a grabbed image. Delayed steps wait for the virtual clock, so a
 * test must advance it to move a run on. Work queued with Qt, such as painting and deferred
 * deletion, needs processEvents instead.
 */
#include "support/VirtualScheduler.h"

#include "editor/core/EditorState.h"
#include "editor/preview/PreviewAnimations.h"
#include "editor/preview/SetupManagerPreview.h"
#include "editor/preview/TestRunController.h"
#include "editor/preview/UserEntryPanel.h"
#include "model/ProjectModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using State = TestRunController::State;

class SetupManagerPreviewTest : public ::testing::Test {
protected:
    // The switch is static and outlives the fixture, so TearDown has to turn it back on for tests
    // that run later in the same program.
    void SetUp() override { PreviewAnimations::setEnabled(false); }
    void TearDown() override { PreviewAnimations::setEnabled(true); }

    // The preview gets the fixture's model and editor and reacts to later edits of the model, so
    // it must not outlive them. The caller holds it in a local variable, which ends before the
    // fixture does. Events are processed before returning so that layout and the first painting
    // are over.
    std::unique_ptr<SetupManagerPreview> show(int width = 900, int height = 900) {
        auto preview = std::make_unique<SetupManagerPreview>(model, editor);
        preview->resize(width, height);
        preview->show();
        QApplication::processEvents();
        return preview;
    }
    // Searches all descendants of root by object name and gives null if there is none, so a
    // renamed button shows up here first.
    QAbstractButton* button(QWidget* root, const char* name) {
        return root->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    // A missing item gives a marker text instead of a null access, so a failed comparison reports
    // which text was expected.
    QString text(const SetupManagerPreview& p, const char* role) {
        const SceneItem* item = p.scene().find(QString::fromLatin1(role));
        return item ? item->plainText() : QStringLiteral("<none>");
    }

    // Declared first, so it is built before the model and editor and destroyed after them. It is
    // not passed to the preview, yet it drives the preview's delayed steps.
    VirtualScheduler clock;
    ProjectModel model;
    EditorState editor;
};

// Two actions of one second each, which play as 60 ms, with the first one waiting for user entry.
// The department starts out valid through its default, while the email starts empty and fails its
// pattern, so the panel cannot be saved until an email is typed.
ConfigDict userEntryConfig() {
    return ConfigDict{
        {"title", "Hello %department%"},
        {"userEntry", ConfigDict{{"department", ConfigDict{{"default", "Sales"}}},
                                 {"email", ConfigDict{{"validation", "[a-z]+@example\\.com"},
                                                      {"validationMessage", "Use your work address"}}}}},
        {"enrollmentActions",
         ConfigValue::dicts(
             {ConfigDict{{"label", "Dept %department%"}, {"waitForUserEntry", true}, {"wait", qint64(1)}},
              ConfigDict{{"shell", "x"}, {"wait", qint64(1)}}})},
        {"finalCountdown", qint64(2)},
    };
}

TEST_F(SetupManagerPreviewTest, ScalesTheWindowToThePaneAndNeverAboveFullSize) {
    // The pane keeps 56 points of width for margins. 456 leaves 400 for a window 800 wide, which
    // gives scale 0.5 and a height of 650 * 0.5 = 325.
    auto preview = show(400 + 56, 1200);
    EXPECT_DOUBLE_EQ(preview->scale(), 0.5);
    EXPECT_EQ(preview->windowRect().size(), QSize(400, 325));
    // 1200 usable points would give a scale of 1.5, so this checks the cap at 1 and that the spare
    // width is split evenly.
    preview->resize(1200 + 56, 1200);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(preview->scale(), 1);
    EXPECT_EQ(preview->windowRect().size(), QSize(800, 650));
    EXPECT_NEAR(preview->windowRect().center().x(), preview->width() / 2, 1);
    auto* caption = preview->findChild<QLabel*>("setupManagerPreview.caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), QStringLiteral("Preview — mirrors the Setup Manager window"));
}

TEST_F(SetupManagerPreviewTest, TheWindowsShadowFadesOutInsteadOfEndingAtAnEdge) {
    // Fitted by width (a narrow pane) and by height (a short one): the shadow
    // left of, right of and under the window fades into the pane's background
    // in small steps, without an edge anywhere.
    for (const QSize size : {QSize(456, 1200), QSize(1000, 420)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        auto preview = show(size.width(), size.height());
        // Makes the pane paint its own background, so the grabbed image has a defined colour
        // behind the translucent shadow.
        preview->setAutoFillBackground(true);
        const QImage image = preview->grab().toImage();
        const QRect window = preview->windowRect();
        // Sampled next to the bottom left corner, where the shadow must already have faded out.
        // Widget coordinates serve as pixel coordinates in the image, which holds at a device
        // pixel ratio of 1.
        const int background = qGray(image.pixel(1, image.height() - 2));
        const auto gray = [&](int x, int y) { return qGray(image.pixel(x, y)); };
        const int middle = window.top() + window.height() / 2;
        // Just outside the window's sides the shadow shows...
        EXPECT_LT(gray(window.left() - 2, middle), background - 2);
        EXPECT_LT(gray(window.right() + 2, middle), background - 2);
        // ...and fades out before the pane ends, in steps no larger than the
        // shadow's own slope (a cut-off edge is a step of 30 or more).
        const auto smooth = [&](QPoint from, QPoint step, int count) {
            int largest = 0;
            QPoint at = from;
            for (int i = 0; i < count; ++i, at += step)
                largest = std::max(largest,
                                   std::abs(gray(at.x(), at.y()) - gray((at + step).x(), (at + step).y())));
            return largest;
        };
        // With the window's left edge at 28, the walk starts at pixel 27 and takes 27 steps, so
        // the last comparison is between pixels 1 and 0.
        EXPECT_LE(smooth({window.left() - 1, middle}, {-1, 0}, window.left() - 1), 8);
        EXPECT_LE(smooth({window.right() + 1, middle}, {1, 0}, image.width() - window.right() - 3), 8);
        const int x = window.left() + 12; // clear of the caption's text
        EXPECT_LE(smooth({x, window.bottom() + 2}, {0, 1}, image.height() - window.bottom() - 4), 8);
        EXPECT_NEAR(gray(x, image.height() - 1), background, 1);
    }
}

TEST_F(SetupManagerPreviewTest, EveryEditRedrawsTheMockUp) {
    auto preview = show();
    EXPECT_EQ(text(*preview, "title"), QStringLiteral("Welcome to Setup Manager"));
    // The text is read without processing events, so the scene has to be rebuilt before
    // setSetupManager returns. The placeholder gives the first four characters of the sample
    // serial number.
    model.setSetupManager(ConfigDict{{"title", "Hi %serial:4%"}});
    EXPECT_EQ(text(*preview, "title"), QStringLiteral("Hi C02X"));
    EXPECT_FALSE(button(preview.get(), "setupManagerPreview.showUserEntry")->isVisible());
    // A user entry dictionary without fields has nothing to ask for, so the key alone does not
    // bring up the switch.
    model.setSetupManager(ConfigDict{{"userEntry", ConfigDict{}}});
    EXPECT_FALSE(button(preview.get(), "setupManagerPreview.showUserEntry")->isVisible());
    model.setSetupManager(userEntryConfig());
    EXPECT_TRUE(button(preview.get(), "setupManagerPreview.showUserEntry")->isVisible());
}

// Notes the regions a widget paints.
class PaintLog : public QObject {
public:
    // The filter sees each event before the widget does. The log must be destroyed before or with
    // the end of the widget's use, and Qt drops the filter when the log goes.
    explicit PaintLog(QWidget* widget) { widget->installEventFilter(this); }
    QList<QRegion> regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent*>(event)->region());
        // Returning false passes the event on, so the widget still paints as usual while it is
        // watched.
        return false;
    }
};

TEST_F(SetupManagerPreviewTest, AnEditRepaintsOnlyWhatItChangesInTheMockUp) {
    QList<ConfigDict> actions;
    for (int i = 0; i < 20; ++i)
        actions.append(ConfigDict{{"label", QStringLiteral("Action %1").arg(i)}, {"shell", "x"}});
    // Works on the shared list by reference, so earlier label changes stay in place and each call
    // differs from the last by one label. Processing events delivers the resulting paint before
    // the log is read.
    auto relabel = [&](int i, const QString& label) {
        actions[i].insert("label", label);
        model.setSetupManager(ConfigDict{{"enrollmentActions", ConfigValue::dicts(actions)}});
        QApplication::processEvents();
    };
    // The model is filled before the preview opens, and the log is attached after the first
    // paintings, so the log holds nothing but the effects of later edits.
    relabel(0, "Action 0");
    auto preview = show();
    QApplication::processEvents();
    QWidget* stage = preview->findChild<QWidget*>("setupManagerPreview.stage");
    ASSERT_TRUE(stage);
    PaintLog log(stage);

    relabel(15, "Out of sight");
    EXPECT_TRUE(log.regions.isEmpty()) << "the strip shows the first tiles only";
    EXPECT_EQ(text(*preview, "status"), QStringLiteral("Getting Ready…"));

    relabel(1, "In sight");
    ASSERT_EQ(log.regions.size(), 1);
    EXPECT_EQ(text(*preview, "tile.1.label"), QStringLiteral("In sight"));
    const QRect painted = log.regions.first().boundingRect();
    // Paint regions are in the stage's coordinates and windowRect is in the preview's, so the
    // stage's position is subtracted.
    const QRect window = preview->windowRect().translated(-stage->pos());
    EXPECT_LT(painted.width() * painted.height(), window.width() * window.height() / 10);
    // Scene items are in unscaled window points. Multiplying by the scale and adding the window's
    // corner gives the place on the stage, which proves that the small region painted is the right
    // one.
    const QRectF label = preview->scene().find("tile.1.label")->rect;
    const QPointF middle = label.center() * preview->scale() + QPointF(window.topLeft());
    EXPECT_TRUE(log.regions.first().contains(middle.toPoint()));
}

TEST_F(SetupManagerPreviewTest, ATestRunPausesForUserEntryAndSubstitutesTheSavedValues) {
    model.setSetupManager(userEntryConfig());
    auto preview = show();
    button(preview.get(), "setupManagerPreview.testRun")->click();
    EXPECT_EQ(preview->run().state(), State::running);
    EXPECT_FALSE(button(preview.get(), "setupManagerPreview.showUserEntry")->isVisible());
    UserEntryPanel* panel = preview->userEntryPanel();
    ASSERT_TRUE(panel) << "the panel replaces the tiles while user entry is pending";
    EXPECT_TRUE(preview->scene().find("userEntryPanel"));
    EXPECT_FALSE(preview->scene().find("tile.0"));
    // A run waits 500 ms before its first action. That action then pauses for user entry, and the
    // status line falls back to the default department as nothing is saved yet.
    clock.advance(500);
    EXPECT_TRUE(preview->run().waitingForUserEntry());
    EXPECT_EQ(text(*preview, "status"), QStringLiteral("Dept Sales (Step 1 of 2)"));

    auto* department = panel->findChild<QLineEdit*>("userEntry.department");
    auto* email = panel->findChild<QLineEdit*>("userEntry.email");
    ASSERT_TRUE(department && email);
    EXPECT_EQ(department->text(), QStringLiteral("Sales"));
    QAbstractButton* save = panel->findChild<QAbstractButton*>("userEntry.save");
    EXPECT_FALSE(save->isEnabled()); // the empty email fails its pattern
    // Focus is set after a delay, and it skips the department, which already has a value.
    clock.advance(UserEntryPanel::focusDelay);
    EXPECT_EQ(panel->focusedField(), QStringLiteral("email"));
    // keyClicks types into the existing text, so the default has to be removed first.
    department->clear();
    QTest::keyClicks(department, "Finance");
    QTest::keyClicks(email, "me@example.com");
    EXPECT_TRUE(save->isEnabled());
    save->click();
    QApplication::processEvents(); // the saved panel goes once its signal is done
    EXPECT_FALSE(preview->userEntryPanel());
    EXPECT_EQ(text(*preview, "title"), QStringLiteral("Hello Finance"));
    EXPECT_EQ(text(*preview, "status"), QStringLiteral("Dept Finance (Step 1 of 2)"));
    EXPECT_TRUE(preview->scene().find("tile.0"));
    EXPECT_EQ(text(*preview, "tile.0.label"), QStringLiteral("Dept Sales")); // tiles keep the configuration
    // Up to 100 ms until the pause is checked again, 60 ms for each of the two actions, then 500
    // ms before the run counts as finished.
    clock.advance(100 + 60 + 60 + 500);
    EXPECT_EQ(preview->run().state(), State::finished);
    EXPECT_EQ(text(*preview, "finalButton.label"), QStringLiteral("Continue (2)"));
    // The fill reaches the full length of the bar, as progress is 1.
    EXPECT_DOUBLE_EQ(preview->scene().find("progress.fill")->rect.width(), 410);
    // Two ticks of one second bring the countdown from 2 to 0, and at 0 the label drops its
    // number.
    clock.advance(2000);
    EXPECT_EQ(text(*preview, "finalButton.label"), QStringLiteral("Continue"));

    button(preview.get(), "setupManagerPreview.reset")->click();
    EXPECT_EQ(preview->run().state(), State::idle);
    // Reset also forgets the saved values, so the title returns to the default department.
    EXPECT_TRUE(preview->savedUserEntry().isEmpty());
    EXPECT_EQ(text(*preview, "title"), QStringLiteral("Hello Sales"));
}

TEST_F(SetupManagerPreviewTest, TheSwitchShowsThePanelWhileIdleAndSavingTurnsItOff) {
    model.setSetupManager(userEntryConfig());
    auto preview = show();
    button(preview.get(), "setupManagerPreview.showUserEntry")->click();
    ASSERT_TRUE(preview->userEntryPanel());
    auto* email = preview->userEntryPanel()->findChild<QLineEdit*>("userEntry.email");
    // The address has to match the pattern, since click() does nothing on a disabled button and
    // the save below would be lost.
    QTest::keyClicks(email, "a@example.com");
    // Editing the configuration updates the open panel in place: the field and
    // its typed text stay.
    ConfigDict config = userEntryConfig();
    config.insert("message", "Changed");
    model.setSetupManager(config);
    ASSERT_TRUE(preview->userEntryPanel());
    // Comparing pointers shows that the field is the same widget and was not rebuilt with its text
    // copied over.
    EXPECT_EQ(preview->userEntryPanel()->findChild<QLineEdit*>("userEntry.email"), email);
    EXPECT_EQ(email->text(), QStringLiteral("a@example.com"));
    preview->userEntryPanel()->findChild<QAbstractButton*>("userEntry.save")->click();
    QApplication::processEvents();
    EXPECT_FALSE(preview->userEntryPanel());
    EXPECT_FALSE(button(preview.get(), "setupManagerPreview.showUserEntry")->isChecked());
    EXPECT_EQ(preview->savedUserEntry().value("email"), QStringLiteral("a@example.com"));
}

TEST_F(SetupManagerPreviewTest, ClosingThePreviewMidRunLeavesNothingBehind) {
    model.setSetupManager(userEntryConfig());
    auto preview = show();
    button(preview.get(), "setupManagerPreview.testRun")->click();
    // 500 ms lead the run into the user entry pause, so at 700 ms the controller still has a
    // repeated check scheduled when the preview is freed.
    clock.advance(700);
    preview.reset();
    clock.advance(60000); // pending steps of the freed controller and panel are dropped
    SUCCEED();
}

TEST_F(SetupManagerPreviewTest, HidingThePaneResetsTheRun) {
    auto preview = show();
    button(preview.get(), "setupManagerPreview.testRun")->click();
    // A run without actions lasts one second and the clock has not moved, so the run is still in
    // progress when the pane is hidden.
    preview->hide();
    EXPECT_EQ(preview->run().state(), State::idle);
}

TEST_F(SetupManagerPreviewTest, AHugeFinalCountdownDoesNotStopTheProgram) {
    model.setSetupManager(ConfigDict{{"finalCountdown", 1e300}});
    auto preview = show();
    button(preview.get(), "setupManagerPreview.testRun")->click();
    // The empty run finishes after one second and two ticks follow. The countdown was clamped to
    // 9223372036854775807 and now ends in 805, so the label is compared up to the digits that a
    // few ticks cannot change.
    clock.advance(3000);
    EXPECT_EQ(preview->run().state(), State::finished);
    EXPECT_TRUE(text(*preview, "finalButton.label").startsWith(QStringLiteral("Continue (9223372036854775")));
}

} // namespace
