#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QImage;
class QPainter;

// Draws the picture of an image-source string (IconSource) into a square,
// as the configurations' icons appear in the mock-ups, rows and pickers.
namespace IconPainter {

struct Style {
    QColor accent;
    bool symbolPalette = false;
    bool dark = false; // the appearance of the surface (for the secondary and quaternary colours)
};

void paint(QPainter& painter, const QRectF& square, const QString& spec, const Style& style);
// The state of the file a spec's picture is read from when drawn (0: none): it
// changes when the file does, so that a redrawn scene can tell.
qint64 sourceStamp(const QString& spec);

// Device pixels per point under the painter's current transform.
qreal deviceScale(const QPainter& painter);
// A symbol of the Symbols table fitted into `rect`, sharp at the painter's scale.
// With a `secondary` colour the symbol's secondary layer is drawn in it.
void paintSymbol(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                 const std::optional<QColor>& secondary = std::nullopt);
// A small indeterminate progress indicator.
void paintSpinner(QPainter& painter, const QRectF& rect, const QColor& color);
// An image fitted (aspect kept) into `rect`.
void paintFitted(QPainter& painter, const QRectF& rect, const QImage& image);

} // namespace IconPainter
