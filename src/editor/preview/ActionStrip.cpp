#include "ActionStrip.h"

#include "IconSource.h"
#include "PreviewText.h"
#include "SceneText.h"
#include "TileColor.h"

#include "look/Tokens.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

using Tile = TestRunController::TileState;

SceneItem box(const QString& role, const QRectF& rect) {
    SceneItem item;
    item.role = role;
    item.rect = rect;
    return item;
}

void addTile(Scene& scene, int i, const QRectF& frame, const ConfigDict& action, const ConfigDict& config,
             const QColor& accent, Tile state, bool isCurrent, const QPainterPath& clip) {
    const QString prefix = QStringLiteral("tile.%1").arg(i);
    const ActionKind kind = detectActionKind(action);
    std::optional<QTransform> transform;
    if (isCurrent) {
        const QPointF c = frame.center();
        QTransform t;
        t.translate(c.x(), c.y() - 3);
        t.scale(1.14, 1.14);
        t.translate(-c.x(), -c.y());
        transform = t;
    }
    auto place = [&](SceneItem item) {
        item.transform = transform;
        item.clip = clip;
        scene.add(std::move(item));
    };

    const ConfigValue* ownColor = action.find(QStringLiteral("tileColor"));
    const ConfigValue* topColor = config.find(QStringLiteral("tileColor"));
    const ConfigValue* colorValue = ownColor ? ownColor : topColor;
    const ConfigValue* icon = action.find(QStringLiteral("icon"));
    const std::optional<QString> iconText = icon ? icon->displayString() : std::nullopt;
    const TileColor::Kind surface =
        TileColor::resolve(colorValue ? std::optional<ConfigValue>(*colorValue) : std::nullopt, iconText);

    SceneItem tile = box(prefix, frame);
    tile.shape = SceneItem::Shape::rounded;
    tile.radius = 14;
    if (surface.type != TileColor::Kind::Type::clear) {
        tile.fill = surface.type == TileColor::Kind::Type::color ? surface.color : TileColor::background();
        tile.shadow = SceneItem::Shadow{QColor(0, 0, 0, 26), 6, {0, 3}};
    }
    place(tile);
    if (surface.type != TileColor::Kind::Type::clear) {
        SceneItem gloss = box(prefix + QStringLiteral(".gloss"), frame);
        gloss.shape = SceneItem::Shape::rounded;
        gloss.radius = 14;
        gloss.gradient = SceneItem::Gradient{
            {0, 0}, {0, 1}, {{0, QColor(255, 255, 255, 71)}, {0.5, QColor(255, 255, 255, 0)}}};
        gloss.stroke = QColor(255, 255, 255, 89);
        gloss.strokeWidth = 1;
        place(gloss);
    }

    const QRectF iconRect(frame.left() + 12.5, frame.top() + 20, 100, 100);
    SceneItem picture = box(prefix + QStringLiteral(".icon"), iconRect);
    picture.kind = SceneItem::Kind::icon;
    picture.iconSpec = IconSource::spec(icon ? std::optional<ConfigValue>(*icon) : std::nullopt,
                                        ActionStrip::fallbackIcon(kind));
    picture.accent = accent;
    picture.symbolPalette = true;
    place(picture);

    const QRectF badgeRect(iconRect.right() - 23 + 6, iconRect.bottom() - 23 + 6, 23, 23);
    SceneItem badge = box(prefix + QStringLiteral(".badge"), badgeRect);
    badge.shape = SceneItem::Shape::ellipse;
    badge.fill = Qt::white;
    badge.shadow = SceneItem::Shadow{QColor(0, 0, 0, 31), 2, {0, 1}};
    place(badge);
    SceneItem mark = box(prefix + QStringLiteral(".badge.mark"), QRectF());
    switch (state) {
    case Tile::pending:
        mark.kind = SceneItem::Kind::symbol;
        mark.symbol = QStringLiteral("ellipsis");
        mark.color = QColor(0x8E, 0x8E, 0x93);
        mark.rect = QRectF(badgeRect.center() - QPointF(6.5, 6.5), QSizeF(13, 13));
        break;
    case Tile::running:
        mark.kind = SceneItem::Kind::spinner;
        mark.color = QColor(0x6e, 0x6e, 0x73);
        mark.rect = QRectF(badgeRect.center() - QPointF(6, 6), QSizeF(12, 12));
        break;
    case Tile::done:
        mark.kind = SceneItem::Kind::symbol;
        mark.symbol = QStringLiteral("checkmark");
        mark.color = QColor(0x34, 0xC7, 0x59);
        mark.rect = QRectF(badgeRect.center() - QPointF(6.5, 6.5), QSizeF(13, 13));
        break;
    }
    place(mark);

    if (const std::optional<QString> label = ActionStrip::tileLabel(action, config)) {
        const QFont font = Tokens::system(15, QFont::DemiBold);
        SceneItem text =
            box(prefix + QStringLiteral(".label"),
                QRectF(frame.left() + 6, iconRect.bottom() + 14, 113, SceneText::lineHeight(font)));
        text.kind = SceneItem::Kind::text;
        text.text = StyledText::plain(*label);
        text.font = font;
        text.color = TileColor::labelColor(surface);
        text.maxLines = 1;
        place(text);
    }
}

} // namespace

namespace ActionStrip {

Actions::Actions(std::initializer_list<ConfigDict> dicts) {
    m_values.reserve(qsizetype(dicts.size()));
    for (const ConfigDict& d : dicts)
        m_values.append(ConfigValue(d));
}

Actions::Actions(const QList<ConfigDict>& dicts) {
    m_values.reserve(dicts.size());
    for (const ConfigDict& d : dicts)
        m_values.append(ConfigValue(d));
}

Actions::Actions(const ConfigArray& list) {
    if (std::all_of(list.cbegin(), list.cend(), [](const ConfigValue& v) { return v.isDict(); })) {
        m_values = list;
        return;
    }
    for (const ConfigValue& v : list)
        if (v.isDict())
            m_values.append(v);
}

Actions Actions::of(const ConfigDict& config) {
    const ConfigValue* list = config.find(QStringLiteral("enrollmentActions"));
    return list && list->isArray() ? Actions(list->array()) : Actions();
}

int currentIndex(const Run& run, qsizetype actionCount) {
    for (qsizetype i = 0; i < run.tileStates.size(); ++i)
        if (run.tileStates[i] == Tile::running)
            return int(i);
    if (run.state == TestRunController::State::finished)
        return int(qMax<qsizetype>(0, actionCount - 1));
    for (qsizetype i = run.tileStates.size() - 1; i >= 0; --i)
        if (run.tileStates[i] == Tile::done)
            return int(i);
    return 0;
}

QString kindName(ActionKind kind) {
    return shortTitle(kind);
}

QString fallbackIcon(ActionKind kind) {
    switch (kind) {
    case ActionKind::shell:
        return QStringLiteral("symbol:terminal");
    case ActionKind::policy:
        return QStringLiteral("symbol:arrow.triangle.2.circlepath");
    case ActionKind::installomator:
        return QStringLiteral("symbol:arrow.down.circle");
    case ActionKind::watchPath:
        return QStringLiteral("symbol:folder");
    case ActionKind::wait:
        return QStringLiteral("symbol:hourglass");
    case ActionKind::waitForUserEntry:
        return QStringLiteral("symbol:person.crop.circle");
    case ActionKind::recon:
        return QStringLiteral("symbol:doc.text");
    case ActionKind::unknown:
        break;
    }
    return QStringLiteral("symbol:gearshape");
}

std::optional<QString> tileLabel(const ConfigDict& action, const ConfigDict& config) {
    if (const ConfigValue* hide = config.find(QStringLiteral("hideActionLabels"));
        hide && hide->asBool() && *hide->asBool())
        return std::nullopt;
    QString label;
    const ConfigValue* own = action.find(QStringLiteral("label"));
    if (std::optional<QString> text = own ? own->displayString() : std::nullopt)
        label = *text;
    else
        label = kindName(detectActionKind(action));
    const ConfigValue* entry = config.find(QStringLiteral("userEntry"));
    return PreviewText::substitute(label, entry && entry->isDict() ? std::optional<ConfigDict>(entry->dict())
                                                                   : std::nullopt);
}

void add(Scene& scene, const QRectF& area, const Actions& actions, const ConfigDict& config,
         const QColor& accent, const Run& run, double position) {
    const qsizetype n = actions.size();
    const int current = currentIndex(run, n);
    const qreal rowWidth = n > 0 ? n * tileWidth + (n - 1) * spacing : 0;
    const qreal half = n > 0 ? (n - 1) / 2.0 : 0;
    const qreal shift = n > 0 ? pitch * (half - position) : 0;
    SceneItem row;
    row.role = QStringLiteral("strip.row");
    row.rect = QRectF(area.center().x() - rowWidth / 2 + shift, area.top() + (height - tileHeight) / 2,
                      rowWidth, tileHeight);
    scene.add(row);
    if (n == 0)
        return;
    QPainterPath clip;
    clip.addRect(area);
    // Only tiles that can reach into the window are laid out in full: the
    // strip's clip hides the others (also enlarged, a tile spans under 150 points).
    const qreal reach = area.width() / 2 + pitch;
    const auto first = qsizetype(qMax(0.0, std::floor(position - reach / pitch)));
    const auto last = qsizetype(qMin<double>(double(n - 1), std::ceil(position + reach / pitch)));
    const bool showCurrent = run.state != TestRunController::State::idle;
    auto frameOf = [&](qsizetype i) {
        return QRectF(row.rect.left() + i * pitch, row.rect.top(), tileWidth, tileHeight);
    };
    auto stateOf = [&](qsizetype i) { return i < run.tileStates.size() ? run.tileStates[i] : Tile::pending; };
    for (qsizetype i = first; i <= last; ++i)
        if (!(showCurrent && i == current))
            addTile(scene, int(i), frameOf(i), actions[i], config, accent, stateOf(i), false, clip);
    if (showCurrent && current >= first && current <= last)
        addTile(scene, current, frameOf(current), actions[current], config, accent, stateOf(current), true,
                clip);
}

void addGlobe(Scene& scene, const QRectF& rect, bool hasChecks) {
    SceneItem disc = box(QStringLiteral("globe"), rect);
    disc.shape = SceneItem::Shape::ellipse;
    disc.fill = QColor(0, 0, 0, 102);
    scene.add(disc);
    SceneItem globe =
        box(QStringLiteral("globe.symbol"), QRectF(rect.center() - QPointF(11, 11), QSizeF(22, 22)));
    globe.kind = SceneItem::Kind::symbol;
    globe.symbol = QStringLiteral("globe");
    globe.color = Qt::white;
    scene.add(globe);
    if (!hasChecks)
        return;
    const QPointF c = rect.center() + QPointF(6, 5);
    SceneItem back = box(QStringLiteral("globe.shield.back"), QRectF(c - QPointF(6.5, 6.5), QSizeF(13, 13)));
    back.shape = SceneItem::Shape::ellipse;
    back.fill = QColor(0, 0, 0, 153);
    scene.add(back);
    SceneItem shield = box(QStringLiteral("globe.shield"), QRectF(c - QPointF(5.5, 5.5), QSizeF(11, 11)));
    shield.kind = SceneItem::Kind::symbol;
    shield.symbol = QStringLiteral("shield.fill");
    shield.color = Qt::white;
    scene.add(shield);
}

} // namespace ActionStrip
