#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>

// System symbol names ("house", "server.rack", "symbol:hourglass") drawn from
// bundled SVGs, tinted with one colour or, in palette mode, two. A name without an entry draws a
// neutral placeholder, never nothing.
namespace Symbols {

// The resource path of the name's SVG; empty when the table has no entry.
// A leading "symbol:" is ignored.
QString resourcePath(const QString& name);
bool hasEntry(const QString& name);
// Every name the table maps, sorted.
QStringList names();

// The symbol fitted into a square of `size` logical pixels, in `color`.
QPixmap pixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio = 1.0);
// The same in two colours: `primary` for the drawing's main part, `secondary`
// for the part it marks as secondary (a symbol's enclosing circle, say). A
// drawing with one layer is all `primary`.
QPixmap palettePixmap(const QString& name, int size, const QColor& primary, const QColor& secondary,
                      qreal devicePixelRatio = 1.0);

} // namespace Symbols

// A symbol as a small widget. The colour is asked for on every paint, with the
// current appearance, so light/dark changes repaint it correctly.
class SymbolView : public QWidget {
    Q_OBJECT
public:
    using ColorFor = std::function<QColor(bool dark)>;
    SymbolView(const QString& name, int size, ColorFor color, QWidget* parent = nullptr);

    QString symbol() const { return m_name; }
    void setSymbol(const QString& name);
    void setColor(ColorFor color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_name;
    int m_size;
    ColorFor m_color;
};
