#pragma once

#include "ToneLabel.h"

// A help line under a control: the help font in the tertiary text colour, plain
// text, wrapping onto as many lines as it needs.
class HelpText : public ToneLabel {
    Q_OBJECT
public:
    explicit HelpText(const QString& text, QWidget* parent = nullptr);
};
