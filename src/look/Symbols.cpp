/*
 * Turns symbol names into tinted pixmaps. A fixed table maps each name to an SVG in the resources;
 * tinted renders it at device resolution, replaces its colours with the wanted ones and keeps the
 * result in QPixmapCache. Symbols::pixmap and Symbols::palettePixmap are the one-colour and
 * two-colour ways into that function, and a name without a usable drawing comes out as a dashed
 * placeholder instead of an error. SymbolView is a small widget that asks for its pixmap on every
 * paint, so its colour follows the palette and the cache carries the cost.
 */
#include "look/Symbols.h"

#include "look/AppResources.h"
#include "look/Tokens.h"

#include <QEvent>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <optional>

namespace {

// Symbol name → SVG. Adwaita's symbolic icons live under ":/symbols/adwaita/",
// our own drawings under ":/symbols/own/".
const QHash<QString, QString>& table() {
    // Built on the first call and shared by later ones. Values are relative to ":/symbols/", which
    // resourcePath puts in front. Several names may share one drawing, as play.fill, play.circle
    // and play.circle.fill do. A key holds a single value, so the names listed under two headings,
    // xmark and arrow.triangle.2.circlepath, must give the same file in both places.
    static const QHash<QString, QString> t = {
        {"house", "adwaita/user-home-symbolic.svg"},
        {"wrench.and.screwdriver", "adwaita/preferences-system-symbolic.svg"},
        {"shippingbox", "adwaita/package-x-generic-symbolic.svg"},
        {"doc", "adwaita/text-x-generic-symbolic.svg"},
        {"server.rack", "adwaita/network-server-symbolic.svg"},
        {"exclamationmark.triangle.fill", "adwaita/dialog-warning-symbolic.svg"},
        {"gearshape", "adwaita/emblem-system-symbolic.svg"},
        {"checkmark.circle.fill", "adwaita/emblem-default-symbolic.svg"},
        {"xmark.circle.fill", "own/xmark.circle.fill.svg"},
        {"info.circle", "adwaita/help-about-symbolic.svg"},
        {"folder", "adwaita/folder-symbolic.svg"},
        {"magnifyingglass", "adwaita/system-search-symbolic.svg"},
        {"doc.on.doc", "adwaita/edit-copy-symbolic.svg"},
        {"square.and.arrow.up", "adwaita/document-send-symbolic.svg"},
        {"square.and.arrow.down", "adwaita/document-save-symbolic.svg"},
        {"arrow.down.doc", "adwaita/document-save-symbolic.svg"},
        {"arrow.clockwise", "adwaita/view-refresh-symbolic.svg"},
        {"plus", "adwaita/list-add-symbolic.svg"},
        {"minus", "adwaita/list-remove-symbolic.svg"},
        {"trash", "adwaita/user-trash-symbolic.svg"},
        {"star", "adwaita/non-starred-symbolic.svg"},
        {"star.fill", "adwaita/starred-symbolic.svg"},
        {"chevron.right", "adwaita/go-next-symbolic.svg"},
        {"chevron.left", "adwaita/go-previous-symbolic.svg"},
        {"chevron.down", "adwaita/go-down-symbolic.svg"},
        {"chevron.up", "adwaita/go-up-symbolic.svg"},
        {"play.fill", "adwaita/media-playback-start-symbolic.svg"},
        {"play.circle", "adwaita/media-playback-start-symbolic.svg"},
        {"play.circle.fill", "adwaita/media-playback-start-symbolic.svg"},
        {"checkmark", "adwaita/object-select-symbolic.svg"},
        {"stop.fill", "adwaita/media-playback-stop-symbolic.svg"},
        {"lock", "adwaita/changes-prevent-symbolic.svg"},
        {"person", "adwaita/avatar-default-symbolic.svg"},
        {"terminal", "adwaita/utilities-terminal-symbolic.svg"},
        {"hourglass", "own/hourglass.svg"},
        {"gear", "adwaita/emblem-system-symbolic.svg"},
        {"lock.shield", "adwaita/security-high-symbolic.svg"},
        {"clock", "adwaita/preferences-system-time-symbolic.svg"},
        {"eye", "adwaita/view-reveal-symbolic.svg"},
        {"eye.slash", "adwaita/view-conceal-symbolic.svg"},
        {"arrow.right.circle", "own/arrow.right.circle.svg"},
        {"photo", "adwaita/image-x-generic-symbolic.svg"},
        // The tools of the tools window.
        {"person.text.rectangle", "adwaita/user-info-symbolic.svg"},
        {"gearshape.2", "adwaita/system-run-symbolic.svg"},
        {"bell.badge", "adwaita/preferences-system-notifications-symbolic.svg"},
        {"doc.badge.gearshape", "adwaita/document-properties-symbolic.svg"},
        {"person.badge.key", "own/person.badge.key.svg"},
        {"ticket", "adwaita/application-certificate-symbolic.svg"},
        {"checkmark.seal", "adwaita/emblem-default-symbolic.svg"},
        {"lock.rotation", "adwaita/system-lock-screen-symbolic.svg"},
        {"person.2", "adwaita/system-users-symbolic.svg"},
        {"key.viewfinder", "adwaita/auth-fingerprint-symbolic.svg"},
        {"list.bullet.rectangle", "adwaita/view-list-bullet-symbolic.svg"},
        {"square.grid.2x2", "adwaita/view-app-grid-symbolic.svg"},
        {"square.grid.3x3", "adwaita/view-app-grid-symbolic.svg"},
        {"photo.stack", "adwaita/image-x-generic-symbolic.svg"},
        {"text.alignleft", "adwaita/format-justify-left-symbolic.svg"},
        {"wifi.exclamationmark", "adwaita/network-wireless-no-route-symbolic.svg"},
        {"figure.walk", "own/figure.walk.svg"},
        {"stethoscope", "adwaita/computer-symbolic.svg"},
        {"network", "adwaita/preferences-system-network-symbolic.svg"},
        {"arrow.counterclockwise", "adwaita/object-rotate-left-symbolic.svg"},
        {"archivebox", "adwaita/package-x-generic-symbolic.svg"},
        {"magnifyingglass.circle", "adwaita/system-search-symbolic.svg"},
        {"person.badge.key.fill", "adwaita/system-switch-user-symbolic.svg"},
        {"shield.lefthalf.filled", "adwaita/security-medium-symbolic.svg"},
        {"arrow.triangle.branch", "adwaita/send-to-symbolic.svg"},
        {"square.and.arrow.up.on.square", "adwaita/document-send-symbolic.svg"},
        // The live previews: tile, badge, step and image-source symbols.
        {"ellipsis", "adwaita/view-more-horizontal-symbolic.svg"},
        {"doc.text", "adwaita/text-x-generic-symbolic.svg"},
        {"arrow.triangle.2.circlepath", "adwaita/emblem-synchronizing-symbolic.svg"},
        {"envelope", "adwaita/mail-unread-symbolic.svg"},
        {"photo.badge.exclamationmark", "own/photo.badge.exclamationmark.svg"},
        {"photo.on.rectangle", "own/photo.on.rectangle.svg"},
        {"arrow.down.circle", "own/arrow.down.circle.svg"},
        {"person.crop.circle", "own/person.crop.circle.svg"},
        {"globe", "own/globe.svg"},
        {"shield", "own/shield.svg"},
        {"shield.fill", "own/shield.fill.svg"},
        {"checkmark.circle", "own/checkmark.circle.svg"},
        {"checkmark.seal.fill", "own/checkmark.seal.fill.svg"},
        {"app.badge", "own/app.badge.svg"},
        {"dock.rectangle", "own/dock.rectangle.svg"},
        {"paintbrush", "own/paintbrush.svg"},
        {"laptopcomputer", "own/laptopcomputer.svg"},
        {"questionmark.square.dashed", "own/questionmark.square.dashed.svg"},
        {"sparkles", "own/sparkles.svg"},
        {"hand.thumbsup", "own/hand.thumbsup.svg"},
        {"circle", "own/circle.svg"},
        // The editor's fields, rows and actions.
        {"circle.fill", "own/circle.fill.svg"},
        {"xmark", "adwaita/window-close-symbolic.svg"},
        {"arrowtriangle.up.fill", "adwaita/pan-up-symbolic.svg"},
        {"arrowtriangle.down.fill", "adwaita/pan-down-symbolic.svg"},
        {"line.3.horizontal", "adwaita/open-menu-symbolic.svg"},
        {"arrow.up.right", "own/arrow.up.right.svg"},
        {"largecircle.fill.circle", "own/largecircle.fill.circle.svg"},
        {"lightbulb", "own/lightbulb.svg"},
        // The identity tools' actions.
        {"restart.circle", "adwaita/system-reboot-symbolic.svg"},
        {"person.badge.plus", "own/person.badge.plus.svg"},
        {"person.badge.minus", "own/person.badge.minus.svg"},
        {"arrow.triangle.2.circlepath", "adwaita/emblem-synchronizing-symbolic.svg"},
        {"key.horizontal", "adwaita/dialog-password-symbolic.svg"},
        {"lock.open", "adwaita/changes-allow-symbolic.svg"},
        {"display", "adwaita/video-display-symbolic.svg"},
        // The tools window's gallery, palette, scratchpad and welcome screen.
        {"bolt.fill", "own/bolt.fill.svg"},
        {"questionmark.circle", "own/questionmark.circle.svg"},
        {"arrow.up.arrow.down", "own/arrow.up.arrow.down.svg"},
        {"hand.tap", "own/hand.tap.svg"},
        {"note.text", "adwaita/accessories-text-editor-symbolic.svg"},
        {"xmark", "adwaita/window-close-symbolic.svg"},
        {"exclamationmark.circle.fill", "adwaita/emblem-important-symbolic.svg"},
        // The icon picker's symbol catalogue and the pickers' own glyphs.
        {"hammer", "adwaita/applications-engineering-symbolic.svg"},
        {"arrow.down.app", "own/arrow.down.app.svg"},
        {"timer", "own/timer.svg"},
        {"key", "own/key.svg"},
        {"checkmark.shield", "adwaita/security-high-symbolic.svg"},
        {"xmark.circle", "own/xmark.circle.svg"},
        {"exclamationmark.triangle", "adwaita/dialog-warning-symbolic.svg"},
        {"exclamationmark.circle", "own/exclamationmark.circle.svg"},
        {"heart", "own/heart.svg"},
        {"bell", "adwaita/preferences-system-notifications-symbolic.svg"},
        {"message", "adwaita/chat-message-new-symbolic.svg"},
        {"bubble.left.and.bubble.right", "adwaita/chat-message-new-symbolic.svg"},
        {"phone", "adwaita/call-start-symbolic.svg"},
        {"wifi", "adwaita/network-wireless-symbolic.svg"},
        {"antenna.radiowaves.left.and.right", "adwaita/network-wireless-hotspot-symbolic.svg"},
        {"icloud", "own/icloud.svg"},
        {"icloud.and.arrow.down", "own/icloud.and.arrow.down.svg"},
        {"externaldrive", "adwaita/drive-harddisk-usb-symbolic.svg"},
        {"internaldrive", "adwaita/drive-harddisk-symbolic.svg"},
        {"desktopcomputer", "adwaita/computer-symbolic.svg"},
        {"macbook", "own/laptopcomputer.svg"},
        {"printer", "adwaita/printer-symbolic.svg"},
        {"keyboard", "adwaita/input-keyboard-symbolic.svg"},
        {"cpu", "own/cpu.svg"},
        {"memorychip", "own/memorychip.svg"},
        {"app", "own/app.svg"},
        {"list.bullet", "adwaita/view-list-bullet-symbolic.svg"},
        {"camera", "adwaita/camera-photo-symbolic.svg"},
        {"video", "adwaita/camera-video-symbolic.svg"},
        {"music.note", "adwaita/audio-x-generic-symbolic.svg"},
        {"speaker.wave.2", "adwaita/audio-volume-high-symbolic.svg"},
        {"map", "own/map.svg"},
        {"building.2", "own/building.2.svg"},
        {"briefcase", "own/briefcase.svg"},
        {"graduationcap", "own/graduationcap.svg"},
        {"cart", "own/cart.svg"},
        {"tag", "own/tag.svg"},
        {"arrow.up.doc", "own/arrow.up.doc.svg"},
        // The blueprint tool's profile drop zone.
        {"doc.badge.arrow.up", "own/doc.badge.arrow.up.svg"},
        {"circle.dotted", "own/circle.dotted.svg"},
    };
    return t;
}

QString bareName(const QString& name) {
    // The prefix is 7 characters long and optional: "symbol:star" and "star" lead to the same
    // entry. The comparison is case-sensitive.
    return name.startsWith(QLatin1String("symbol:")) ? name.mid(7) : name;
}

void drawPlaceholder(QPainter& p, const QRectF& r, const QColor& color) {
    // The line grows with the square but stays at least 1 wide: 14 pixels give 1, 28 pixels give
    // 2.
    QPen pen(color, qMax(1.0, r.width() / 14.0), Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // For 28 pixels the inset is 3.36 on each side, more than half the pen width, so the dashes
    // are not cut at the edge.
    const qreal inset = r.width() * 0.12;
    p.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), r.width() * 0.18, r.width() * 0.18);
}

// The drawing's bytes with the group of the given id left out: a drawing marks
// the part a second colour paints as `<g id="secondary">`, the rest as
// `<g id="primary">`.
QByteArray withoutGroup(QByteArray svg, const QByteArray& id) {
    // Works on the text of the drawing: display="none" is put in front of the id, and the renderer
    // then skips the group with everything in it. The group is found just when id is the first
    // attribute, after one space and in double quotes; written otherwise, it stays visible. The
    // closing quote in the pattern keeps "primary" from matching a longer id that starts the same
    // way. The bytes are taken by value, so the caller's copy stays whole for the other layer.
    return svg.replace("<g id=\"" + id + '"', "<g display=\"none\" id=\"" + id + '"');
}

// One layer of the drawing fitted into the square, in one colour.
bool drawLayer(QPainter& target, const QByteArray& svg, int px, const QColor& color) {
    QSvgRenderer renderer(svg);
    // Bytes that do not parse as SVG are reported before the target is touched, so the caller can
    // still draw the placeholder on a clear square.
    if (!renderer.isValid())
        return false;
    // The layer needs an image of its own, because the recolouring below affects every pixel
    // already there; done on the target, it would repaint the first layer in the second layer's
    // colour.
    QImage layer(px, px, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before drawing on it.
    layer.fill(Qt::transparent);
    {
        // This painter lives in an inner block so that it has finished with the layer before the
        // layer is drawn onto the target.
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        QSizeF s = renderer.defaultSize();
        // A drawing that gives no size of its own is treated as a 16 × 16 square, since an empty
        // size could not be scaled up.
        if (s.isEmpty())
            s = QSizeF(16, 16);
        // Fits the drawing without distorting it, and the next line centres it: a 16 × 8 drawing
        // in 32 pixels becomes 32 × 16, placed at (0, 8).
        s.scale(QSizeF(px, px), Qt::KeepAspectRatio);
        renderer.render(&p, QRectF(QPointF((px - s.width()) / 2, (px - s.height()) / 2), s));
        // SourceIn keeps the coverage already drawn and swaps in the new colour, so the SVG serves
        // as a mask and its own colours do not matter. An edge pixel covered by half stays half
        // covered in the new colour, which keeps the antialiasing.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(0, 0, px, px), color);
    }
    target.drawImage(0, 0, layer);
    return true;
}

// Shared by both public pixmap functions. The size is in logical points; the result has size ×
// devicePixelRatio pixels and carries the ratio with it. Without a secondary colour the whole
// drawing is painted in the primary one.
QPixmap tinted(const QString& name, int size, const QColor& primary, const std::optional<QColor>& secondary,
               qreal devicePixelRatio) {
    // 14 points at a ratio of 1.5 give 21 pixels. The lower bound of 1 keeps the image valid when
    // the size is 0.
    const int px = qMax(1, qRound(size * devicePixelRatio));
    // Views ask for their symbols on every paint, and each asking parsed and drew the SVG again.
    const QString key = QStringLiteral("symbol|%1|%2|%3|%4|%5")
                            .arg(name)
                            .arg(px)
                            .arg(primary.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(secondary ? QString::number(secondary->rgba(), 16) : QString())
                            .arg(devicePixelRatio);
    QPixmap kept;
    if (QPixmapCache::find(key, &kept))
        return kept;
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block ends this painter before the image is turned into a pixmap below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // A name the table lacks (an app path on a system without the app, say) goes straight
        // to the placeholder: handed an empty path the renderer complains on the terminal.
        const QString path = Symbols::resourcePath(name);
        QByteArray svg;
        // A file that cannot be opened leaves svg empty, which leads to the placeholder just as an
        // unknown name does.
        if (QFile file(path); !path.isEmpty() && file.open(QIODevice::ReadOnly))
            svg = file.readAll();
        bool drawn = false;
        // Two colours need both a secondary colour from the caller and a group marked for it in
        // the drawing. If either is missing, the branch below paints the whole drawing in the
        // primary colour.
        if (secondary && svg.contains("<g id=\"secondary\"")) {
            // Hiding the primary group leaves the secondary part, which is painted first; the
            // primary part then goes over it and wins where the two overlap. Anything outside both
            // groups is drawn in both passes and so ends up in the primary colour.
            drawn = drawLayer(p, withoutGroup(svg, "primary"), px, *secondary) &&
                    drawLayer(p, withoutGroup(svg, "secondary"), px, primary);
        } else if (!svg.isEmpty()) {
            drawn = drawLayer(p, svg, px, primary);
        }
        // One place catches an unknown name, an unreadable file and an invalid SVG.
        if (!drawn)
            drawPlaceholder(p, QRectF(0, 0, px, px), primary);
    }
    QPixmap result = QPixmap::fromImage(image);
    // With the ratio set, painters lay the pixmap out in logical points: 21 pixels at 1.5 cover 14
    // points. Without it, the symbol would be drawn 21 wide.
    result.setDevicePixelRatio(devicePixelRatio);
    // Placeholders are kept too, so a name without a drawing does not cost a new attempt on every
    // paint. The cache has a size limit and may drop entries, in which case the symbol is simply
    // drawn again.
    QPixmapCache::insert(key, result);
    return result;
}
} // namespace

namespace Symbols {

// Gives the path for a name with or without the "symbol:" prefix: "house" becomes
// ":/symbols/adwaita/user-home-symbolic.svg". A name the table lacks gives an empty string. A path
// says nothing about whether the file is there; hasEntry checks that as well.
QString resourcePath(const QString& name) {
    AppResources::init();
    const auto it = table().constFind(bareName(name));
    if (it == table().constEnd())
        return {};
    return QStringLiteral(":/symbols/") + *it;
}

// True when the table knows the name and its drawing is really in the resources. Calling pixmap
// does not require this check, but without it a caller cannot tell a placeholder from a symbol.
bool hasEntry(const QString& name) {
    const QString path = resourcePath(name);
    return !path.isEmpty() && QFile::exists(path);
}

QStringList names() {
    QStringList out = table().keys();
    // A hash returns its keys in no fixed order, so they are sorted to give callers the same list
    // each time.
    out.sort();
    return out;
}

QPixmap pixmap(const QString& name, int size, const QColor& color, qreal devicePixelRatio) {
    return tinted(name, size, color, std::nullopt, devicePixelRatio);
}

// Where a drawing marks no secondary group, the look is that of pixmap in the primary colour, so
// callers can pass two colours for any name.
QPixmap palettePixmap(const QString& name, int size, const QColor& primary, const QColor& secondary,
                      qreal devicePixelRatio) {
    return tinted(name, size, primary, secondary, devicePixelRatio);
}

} // namespace Symbols

// The widget starts out exactly as large as its symbol. m_size stays the symbol's side even if the
// widget is later given a larger frame. An empty colour function is allowed and means the ink
// colour.
SymbolView::SymbolView(const QString& name, int size, ColorFor color, QWidget* parent)
    : QWidget(parent), m_name(name), m_size(size), m_color(std::move(color)) {
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
}

void SymbolView::setSymbol(const QString& name) {
    if (name == m_name)
        return;
    // No new layout is needed, because the size comes from m_size and not from the drawing.
    m_name = name;
    update();
}

// Functions cannot be compared, so unlike setSymbol this repaints on every call.
void SymbolView::setColor(ColorFor color) {
    m_color = std::move(color);
    update();
}

QSize SymbolView::sizeHint() const {
    return {m_size, m_size};
}

void SymbolView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool dark = Tokens::isDark(palette());
    // The colour is asked for on each paint with the current dark flag, so it must be quick to
    // work out and needs no refresh when the theme changes.
    const QColor c = m_color ? m_color(dark) : Tokens::ink(dark);
    // Rows frame their symbols larger than the symbol itself (a 26-point frame for a 14-point
    // symbol), and the symbol belongs in the frame's middle.
    const QPoint origin((width() - m_size) / 2, (height() - m_size) / 2);
    // For the 26-point frame the origin is (26 - 14) / 2 = 6 on both axes. In a frame smaller than
    // the symbol it turns negative, and the symbol is cut evenly on opposite sides.
    p.drawPixmap(origin, Symbols::pixmap(m_name, m_size, c, devicePixelRatioF()));
}

void SymbolView::changeEvent(QEvent* event) {
    // The dark flag is read from the palette in paintEvent, so a repaint is all a theme change
    // needs; the other colour then gets a cache entry of its own.
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}
