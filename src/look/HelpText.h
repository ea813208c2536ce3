#pragma once

#include "look/WrappingLabel.h"

// The small grey help line under a field: help font, tertiary colour, wrapping
// onto as many lines as it needs, inside a word (a path) too long for one.
class HelpText : public WrappingLabel {
    Q_OBJECT
public:
    explicit HelpText(const QString& text, QWidget* parent = nullptr);
};
