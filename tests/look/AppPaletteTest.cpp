/*
 * Checks the palettes from AppPalette by measuring colours rather than by comparing against fixed
 * tables. Text and placeholders are judged by contrast with the ground they sit on, and grounds
 * and inks by lightness. A few window colours must match Tokens exactly. The loops run over
 * appearances, colour groups and roles, so each failure message streams the numbers needed to find
 * the failing combination.
 */
#include "look/AppPalette.h"
#include "look/Tokens.h"

#include "support/Contrast.h"

#include <gtest/gtest.h>

namespace {

const QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Placeholders read, a step below the text; disabled text is clearly dimmer than enabled.
TEST(AppPalette, PlaceholdersReadAndDisabledTextIsDimmedInBothAppearances) {
    for (bool dark : {false, true}) {
        const QPalette p = AppPalette::forAppearance(dark);
        const QColor base = p.color(QPalette::Base);
        // No group is named here, so these reads use the palette's current group, while the loop
        // below names Active and Disabled itself.
        const double text = contrast(p.color(QPalette::Text), base);
        const double placeholder = contrast(p.color(QPalette::PlaceholderText), base);
        EXPECT_GT(placeholder, 1.8) << dark;
        EXPECT_LT(placeholder, text) << dark;
        for (auto [role, ground] :
             {std::pair{QPalette::Text, QPalette::Base}, std::pair{QPalette::WindowText, QPalette::Window},
              std::pair{QPalette::ButtonText, QPalette::Button}}) {
            const double enabled =
                contrast(p.color(QPalette::Active, role), p.color(QPalette::Active, ground));
            const double disabled =
                contrast(p.color(QPalette::Disabled, role), p.color(QPalette::Disabled, ground));
            // Both limits are needed: with an enabled contrast of 12, disabled text has to land
            // below 6 yet stay above 1.2, so neither undimmed nor invisible text passes.
            EXPECT_LT(disabled, enabled * 0.5) << dark << " role " << int(role);
            EXPECT_GT(disabled, 1.2) << dark << " role " << int(role); // dimmed, still there
        }
    }
}

// Every tone a control is drawn from belongs to the appearance, in every group:
// nothing is left at the light defaults on a dark window.
TEST(AppPalette, EveryGroundAndToneBelongsToItsAppearance) {
    const QPalette::ColorRole grounds[] = {
        QPalette::Window,   QPalette::Base, QPalette::AlternateBase, QPalette::Button, QPalette::Light,
        QPalette::Midlight, QPalette::Mid,  QPalette::Dark,          QPalette::Shadow, QPalette::ToolTipBase};
    const QPalette::ColorRole inks[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                        QPalette::ToolTipText};
    for (const QPalette& p : {AppPalette::forAppearance(true), AppPalette::darkPanel()})
        for (QPalette::ColorGroup g : groups) {
            // Lightness runs from 0 to 255, so below 128 means the darker half.
            for (QPalette::ColorRole r : grounds)
                EXPECT_LT(p.color(g, r).lightness(), 128) << "group " << int(g) << " role " << int(r);
            // QColor::lightness() ignores alpha, so the ink is first combined with the window
            // colour by over() and the result is compared with the bare window.
            for (QPalette::ColorRole r : inks)
                EXPECT_GT(over(p.color(g, r), p.color(g, QPalette::Window)).lightness(),
                          p.color(g, QPalette::Window).lightness())
                    << "group " << int(g) << " role " << int(r);
        }
    const QPalette light = AppPalette::forAppearance(false);
    for (QPalette::ColorGroup g : groups)
        for (QPalette::ColorRole r : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Light})
            EXPECT_GT(light.color(g, r).lightness(), 200) << "group " << int(g) << " role " << int(r);
    EXPECT_EQ(light.color(QPalette::Window), Tokens::panelBackground(false));
    EXPECT_EQ(AppPalette::forAppearance(true).color(QPalette::Window), Tokens::panelBackground(true));
}

TEST(AppPalette, FollowsTheAppearanceOfTheDesktopsPalette) {
    QPalette desktop;
    // Only the window colour changes between the two cases, so it alone has to decide the
    // appearance; the comparison then covers the whole resulting palette.
    desktop.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    EXPECT_EQ(AppPalette::following(desktop), AppPalette::forAppearance(true));
    desktop.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    EXPECT_EQ(AppPalette::following(desktop), AppPalette::forAppearance(false));
}

TEST(AppPalette, ADarkPanelsFieldsStandOutFromThePanel) {
    const QPalette p = AppPalette::darkPanel();
    EXPECT_EQ(p.color(QPalette::Window), Tokens::xmlPanel());
    EXPECT_GT(contrast(p.color(QPalette::Base), p.color(QPalette::Window)), 1.25);
    EXPECT_GT(contrast(p.color(QPalette::PlaceholderText), p.color(QPalette::Base)), 1.8);
}

} // namespace
