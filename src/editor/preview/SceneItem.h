#pragma once

#include "StyledText.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <optional>
#include <utility>

// One laid-out element of a mock-up: what it is (its role, such as "title" or
// "tile.3.label"), where it sits in the mock-up's own points, and how it is
// drawn. The previews compute lists of these from the configuration and the
// run state; ScenePainter draws them in order, and tests read them.
struct SceneItem {
    enum class Kind { box, text, icon, image, symbol, spinner };
    enum class Shape { rect, rounded, capsule, ellipse, triangle };
    struct Gradient {
        QPointF from{0, 0}; // fractions of the rectangle
        QPointF to{1, 1};
        QList<std::pair<qreal, QColor>> stops;
    };
    struct Shadow {
        QColor color;
        qreal radius = 0;
        QPointF offset;
    };

    Kind kind = Kind::box;
    QString role;
    QRectF rect;

    // box
    Shape shape = Shape::rect;
    qreal radius = 0;
    QColor fill; // invalid: no fill
    std::optional<Gradient> gradient;
    QColor stroke; // drawn inside the outline; invalid: none
    qreal strokeWidth = 0;
    bool dashed = false;
    std::optional<Shadow> shadow;

    // text (also the colour of symbols and spinners)
    StyledText text;
    QFont font;
    QColor color;
    Qt::Alignment alignment = Qt::AlignHCenter;
    int maxLines = 0; // 0: no limit
    QColor linkColor;

    // icon: an image-source string drawn by IconPainter into the square rect
    QString iconSpec;
    QColor accent;
    bool symbolPalette = false;
    // The state of the picture file the icon is read from (ScenePainter::stampSources).
    qint64 sourceStamp = 0;

    // image
    QImage image;
    Qt::AspectRatioMode aspect = Qt::IgnoreAspectRatio; // stretch, fit or fill

    // symbol: a name of the Symbols table, fitted into rect
    QString symbol;

    qreal opacity = 1;
    qreal blur = 0;
    // The blur keeps the item's edges opaque instead of fading them out.
    bool opaqueBlur = false;
    // Colour saturation of the drawn item (1: as drawn).
    qreal saturation = 1;
    // Applied to this item about the scene's origin, after the clip.
    std::optional<QTransform> transform;
    // Further clipping of this item, in scene points.
    std::optional<QPainterPath> clip;
    // Drawn outside the scene's own clip (a window's shadow).
    bool unclipped = false;
    QString tooltip;

    QString plainText() const { return text.text; }
};
