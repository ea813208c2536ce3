#pragma once

#include <QCheckBox>

// A check box whose title wraps onto further lines (inside a word too long for
// one) when its row is narrower than the title, the box beside the first line:
// a long title never holds its column wider than it is.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The title is as much the control as the box is.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    static constexpr int flags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
    // The height of the title on one line, box and all.
    int lineHeight() const;
    // Where the title goes in a box of `width`: right of the indicator, from the first line's top.
    QRect textArea(int width) const;
    QString shownText(int room) const;
};
