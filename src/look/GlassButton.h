#pragma once

#include "look/LookButton.h"

// The glass button of earlier systems: bordered, or prominent in the accent
// colour, with its tooltip.
LookButton* glassButton(const QString& title, const QString& tip = {},
                        LookButton::Style style = LookButton::Style::bordered,
                        LookButton::Size size = LookButton::Size::regular);
