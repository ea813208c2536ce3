#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A rounded card of the export sheets: a fill and a border stroked inside its
// edge, both asked for on every paint so light and dark follow the palette.
class SheetCard : public QWidget {
    Q_OBJECT
public:
    using ColorFor = std::function<QColor(bool dark)>;
    SheetCard(qreal radius, ColorFor fill, ColorFor border, qreal borderWidth, QWidget* parent = nullptr);
    void setBorder(ColorFor border);
    QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    qreal m_radius;
    ColorFor m_fill;
    ColorFor m_border;
    qreal m_borderWidth;
};

#include "widgets/ToneLabel.h"

// One line that gives up its middle ("/Library/…/logo.png") when the width
// offered is too small, instead of widening a fixed-width sheet.
class MiddleElidedLabel : public ToneLabel {
    Q_OBJECT
public:
    MiddleElidedLabel(const QString& text, const QFont& font, ColorFor color, QWidget* parent = nullptr);
    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    QString m_fullText;
};
