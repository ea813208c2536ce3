#pragma once

#include "look/WrappingLabel.h"

// A small upper-case heading above a group of rows. A heading longer than its
// row takes a second line rather than widening the column it heads.
class Eyebrow : public WrappingLabel {
    Q_OBJECT
public:
    explicit Eyebrow(const QString& text, QWidget* parent = nullptr);
};
