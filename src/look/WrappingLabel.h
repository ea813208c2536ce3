#pragma once

#include <QHash>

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

    // How many characters all wrapping labels have laid out or measured so far: what their
    // measuring and painting cost, for tests and benchmarks.
    static qint64 laidOutCharacters();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Qt's own wrap-anywhere mode, once a line starts inside a long word, breaks
    // every later word of that line wherever the line ends ("a p" / "rogress").
    static constexpr int flags = Qt::TextWordWrap;
    int textWidth(int width) const;
    // The text as shown: whole, or cut with an ellipsis past what any window shows.
    const QString& shownText() const;
    // The text laid out for a width, with its long words made breakable; kept for the last
    // width asked, since painting asks again and again for the same.
    const QString& preparedText(int room) const;
    // What the frame and margins take of the label's width and of its height.
    int chromeWidth() const;
    int extraHeight() const;

    // What the measurements below were made of; they are dropped when it changes.
    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
    mutable QString m_shown;
    mutable int m_preparedRoom = -1;
    mutable QString m_prepared;
    mutable QHash<int, int> m_heights;
    mutable int m_natural = -1;
    void keepMeasuresCurrent() const;
};
