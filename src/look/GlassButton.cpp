/*
 * Creates the button without passing a parent, so the caller has to give it one.
 */
#include "look/GlassButton.h"

LookButton* glassButton(const QString& title, const QString& tip, LookButton::Style style,
                        LookButton::Size size) {
    auto* button = new LookButton(title, style, size);
    button->setToolTip(tip);
    return button;
}
