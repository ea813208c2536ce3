/*
 * Turns one flag, dark or light, into a full QPalette. Base colours come from Tokens, the bevel
 * tones are worked out from the button colour, and one loop writes them to the three colour groups
 * with variations for Disabled. The other two functions build on that result: one picks the flag
 * from a given palette, the other repaints a few roles of the dark one.
 */
#include "look/AppPalette.h"

#include "look/Tokens.h"

namespace AppPalette {

QPalette forAppearance(bool dark) {
    const QColor window = Tokens::panelBackground(dark);
    const QColor base = Tokens::cardBackground(dark);
    const QColor button = dark ? QColor(0x3c, 0x3c, 0x3c) : QColor(0xef, 0xef, 0xef);
    const QColor text = Tokens::ink(dark);
    const QColor dimmed = Tokens::tertiaryText(dark);
    // The tones beside the button colour, lighter and darker as the light style
    // derives its own.
    const QColor light = dark ? button.lighter(150) : QColor(Qt::white);
    // QColor's factors are percentages of brightness: darker(130) divides by 1.3, lighter(110)
    // multiplies by 1.1. The light button's 239 thus gives about 184 for mid and 202 here, between
    // mid and the button; the dark button's 60 gives 75, between the button and light's 90.
    const QColor midlight = dark ? button.lighter(125) : button.darker(130).lighter(110);
    const QColor mid = button.darker(130);
    const QColor shade = button.darker(150);
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, disabled ? dimmed : text);
        // A disabled light field greys out; a dark one keeps its well and dims its text.
        p.setColor(group, QPalette::Base, disabled && !dark ? window : base);
        p.setColor(group, QPalette::AlternateBase,
                   dark ? QColor(0x2a, 0x2a, 0x2a) : QColor(0xf5, 0xf5, 0xf5));
        p.setColor(group, QPalette::Text, disabled ? dimmed : text);
        // Disabled text already takes the tertiary tone, so a disabled placeholder goes one step
        // fainter to stay distinct from it.
        p.setColor(group, QPalette::PlaceholderText,
                   disabled ? Tokens::quaternaryText(dark) : Tokens::tertiaryText(dark));
        p.setColor(group, QPalette::Button, button);
        p.setColor(group, QPalette::ButtonText, disabled ? dimmed : text);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Light, light);
        p.setColor(group, QPalette::Midlight, midlight);
        p.setColor(group, QPalette::Mid, mid);
        p.setColor(group, QPalette::Dark, shade);
        p.setColor(group, QPalette::Shadow, disabled ? shade : shade.darker(135));
        p.setColor(group, QPalette::Highlight, disabled ? Tokens::systemGray() : Tokens::accent(dark));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::Link, Tokens::accent(dark));
        p.setColor(group, QPalette::LinkVisited, Tokens::accent(dark).darker(130));
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
    }
    return p;
}

QPalette following(const QPalette& system) {
    // Only the dark or light decision is taken from `system`; none of its colours carry over.
    return forAppearance(Tokens::isDark(system));
}

QPalette darkPanel() {
    QPalette p = forAppearance(true);
    const QColor panel = Tokens::xmlPanel();
    const QColor field = panel.lighter(160);
    // setColor with a group changes that group alone, so a group left out here would keep the
    // ordinary dark window and fields. The bevel tones stay those derived from the dark button
    // colour, not from the divider colour set below.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, panel);
        p.setColor(group, QPalette::Base, field);
        p.setColor(group, QPalette::AlternateBase, field);
        p.setColor(group, QPalette::Button, Tokens::xmlDivider());
    }
    return p;
}

} // namespace AppPalette
