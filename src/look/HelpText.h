#pragma once

#include "look/ToneLabel.h"

// The small grey help line under a field: help font, tertiary colour, wrapping
// onto as many lines as it needs.
class HelpText : public ToneLabel {
    Q_OBJECT
public:
    explicit HelpText(const QString& text, QWidget* parent = nullptr);
};
