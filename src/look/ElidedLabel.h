#pragma once

#include "look/ToneLabel.h"

// One line of plain text that gives up its end, middle or start when the width
// offered is too small, instead of widening its row.
class ElidedLabel : public ToneLabel {
    Q_OBJECT
public:
    ElidedLabel(const QString& text, const QFont& font, ColorFor color,
                Qt::TextElideMode mode = Qt::ElideRight, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }
    // The full text also becomes the tooltip, now and on every later change.
    void showFullTextAsToolTip();
    // How many characters all elided labels have measured so far: what their measuring
    // costs, for tests and benchmarks.
    static qint64 measuredCharacters();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();
    int fullTextWidth() const;
    // The height of its one line of text: the hint's, or the minimum's when `minimum`.
    int lineHeight(bool minimum) const;

    // The full text's advance in the current font, measured once: layouts ask for the size
    // hint many times, and each measure shapes the whole text again. -1 until measured.
    mutable int m_fullWidth = -1;
    // The label's height for the text shown, measured once per text, font and margins: a
    // label's own hints shape the text three times over (its hint, its one-line height, its
    // narrowest width), where the height of text that does not wrap needs one measure.
    struct LineMeasure {
        QString text;
        int margin = 0;
        int indent = 0;
        int height = -1; // -1 until measured
    };
    mutable LineMeasure m_line;
    QString m_fullText;
    Qt::TextElideMode m_mode;
    bool m_fullTextAsToolTip = false;
};
