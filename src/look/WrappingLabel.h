#pragma once

#include "look/ToneLabel.h"

class QFontMetrics;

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

    // `text` with a break opportunity (a zero-width space) after every character
    // of each word wider than `width`, so that only those words wrap inside.
    static QString breakingLongWords(const QString& text, const QFontMetrics& metrics, int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Qt's own wrap-anywhere mode, once a line starts inside a long word, breaks
    // every later word of that line wherever the line ends ("a p" / "rogress").
    static constexpr int flags = Qt::TextWordWrap;
    int textWidth(int width) const;
    // What the frame and margins take of the label's width and of its height.
    int chromeWidth() const;
    int extraHeight() const;
};
