/*
 * Compares pictures of a control without focus, with focus from a click and with focus from the
 * Tab key. The first picture is the baseline: the click's picture must stay within a small colour
 * change of it, and the Tab one must differ clearly. A second button in the same window holds the
 * focus in between, and the window has to be active before focus can move at all.
 */
#include "look/LookButton.h"
#include "look/DashedAddButton.h"
#include "look/ToggleSwitch.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// How far the most changed pixel moved between two pictures of the same button.
int largestChange(const QImage& a, const QImage& b) {
    // The largest difference in one colour channel, not a sum: (10, 20, 30) against (10, 90, 25)
    // gives 70. Alpha is ignored, and both pictures must have the same size because the loops run
    // over the first one's.
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            most = std::max({most, std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                             std::abs(p.blue() - q.blue())});
        }
    return most;
}

// Tabbing onto a button shows a ring; a click's focus does not.
TEST(LookButton, EveryFramedStyleShowsKeyboardFocusAndOnlyKeyboardFocus) {
    for (LookButton::Style style : {LookButton::Style::prominent, LookButton::Style::bordered}) {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* before = new LookButton(QStringLiteral("Before"), LookButton::Style::bordered);
        auto* button = new LookButton(QStringLiteral("Export"), style);
        row->addWidget(before);
        row->addWidget(button);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus(Qt::OtherFocusReason);
        const QImage plain = button->grab().toImage();
        button->setFocus(Qt::MouseFocusReason);
        EXPECT_LT(largestChange(plain, button->grab().toImage()), 8) << int(style);
        // The focus has to leave first: setFocus on a widget that already has it does nothing, so
        // the Tab reason would never reach the button.
        before->setFocus(Qt::OtherFocusReason);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        EXPECT_GT(largestChange(plain, button->grab().toImage()), 60) << int(style);
    }
}

// The switch and the dashed add button take the keyboard focus too: tabbing
// onto them shows it, a click's focus does not.
TEST(LookButton, SwitchesAndAddButtonsShowKeyboardFocus) {
    const std::function<QWidget*()> makers[] = {
        [] { return new ToggleSwitch(QStringLiteral("Localize")); },
        [] {
            // A switch that is on is tried as well, so the focus mark must also stand out against
            // the checked look.
            auto* on = new ToggleSwitch(QStringLiteral("Localize"));
            on->setChecked(true);
            return on;
        },
        [] { return new DashedAddButton(QStringLiteral("+ Add argument")); },
    };
    for (const auto& make : makers) {
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* before = new LookButton(QStringLiteral("Before"), LookButton::Style::bordered);
        QWidget* control = make();
        row->addWidget(before);
        row->addWidget(control);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const char* name = control->metaObject()->className();
        before->setFocus(Qt::OtherFocusReason);
        const QImage plain = control->grab().toImage();
        control->setFocus(Qt::MouseFocusReason);
        // Without this, a control that refuses focus would look unchanged and pass the next check
        // for the wrong reason.
        ASSERT_TRUE(control->hasFocus()) << name;
        EXPECT_LT(largestChange(plain, control->grab().toImage()), 8) << name;
        before->setFocus(Qt::OtherFocusReason);
        control->setFocus(Qt::TabFocusReason);
        EXPECT_GT(largestChange(plain, control->grab().toImage()), 60) << name;
    }
}

} // namespace
