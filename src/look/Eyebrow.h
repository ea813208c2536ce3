#pragma once

#include "look/ToneLabel.h"

// A small upper-case heading above a group of rows.
class Eyebrow : public ToneLabel {
    Q_OBJECT
public:
    explicit Eyebrow(const QString& text, QWidget* parent = nullptr);
};
