#pragma once

#include <QWidget>

// The speech bubble of a field's validation message: the text on a light
// rounded card with a small triangle at its bottom-trailing corner pointing
// down at the field. Drawn at the mock-up's scale.
class ValidationBubble : public QWidget {
    Q_OBJECT
public:
    explicit ValidationBubble(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setScale(qreal scale);
    // The bubble's size at scale 1, its shadow's room included.
    QSizeF naturalSize() const;
    // Room around the bubble for its shadow, in points.
    static constexpr qreal margin = 8;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    qreal m_scale = 1;
};
