#pragma once

#include "look/ToneLabel.h"

// Plain text that wraps at spaces and, where one word is wider than the line,
// inside the word: a path or a label without spaces takes more lines, never
// more width than its row offers.
class WrappingLabel : public ToneLabel {
    Q_OBJECT
public:
    WrappingLabel(const QString& text, const QFont& font, ColorFor color, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int flags = Qt::TextWordWrap | Qt::TextWrapAnywhere;
    // What the frame and margins take of the label's width and of its height.
    int chromeWidth() const;
    int extraHeight() const;
};
