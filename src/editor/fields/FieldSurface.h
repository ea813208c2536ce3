#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A rounded surface drawn behind other widgets (the text editor's field, an
// open group's panel, the rename note): a fill and a border inside the edge,
// each a colour of the current appearance, repainted when light/dark changes.
class FieldSurface : public QWidget {
    Q_OBJECT
public:
    using ColorFor = std::function<QColor(bool dark)>;

    FieldSurface(ColorFor fill, ColorFor border, qreal radius, QWidget* parent = nullptr);

    // The border in the error colour while the text inside is refused.
    void setInvalid(bool invalid);
    bool isInvalid() const { return m_invalid; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    ColorFor m_fill;
    ColorFor m_border;
    qreal m_radius;
    bool m_invalid = false;
};
