#include "SetupManagerScene.h"

#include "IconSource.h"
#include "PreviewText.h"
#include "SceneText.h"
#include "SpecBackground.h"
#include "UserEntryFields.h"

#include "look/Tokens.h"
#include "model/NamedColors.h"

#include <cmath>

namespace {

const QColor ink(0x27, 0x27, 0x27);

std::optional<QString> nonEmptyText(const ConfigDict& config, const char* key) {
    const ConfigValue* v = config.find(QString::fromLatin1(key));
    if (!v)
        return std::nullopt;
    std::optional<QString> text = v->displayString();
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

SceneItem textItem(const QString& role, const StyledText& text, const QFont& font, const QColor& color,
                   qreal centreX, qreal top, qreal maxWidth, int maxLines) {
    const SceneText::Layout layout = SceneText::measure(text, font, maxWidth, maxLines);
    SceneItem item;
    item.kind = SceneItem::Kind::text;
    item.role = role;
    item.text = text;
    item.font = font;
    item.color = color;
    item.maxLines = maxLines;
    item.rect = QRectF(centreX - maxWidth / 2, top, maxWidth, layout.size.height());
    return item;
}

} // namespace

namespace SetupManagerScene {

QColor accent(const ConfigDict& config) {
    return colorFromHex(
               NamedColors::resolve(config.value(QStringLiteral("accentColor")), QStringLiteral("#0A7AFF")))
        .value_or(QColor(0x0A, 0x7A, 0xFF));
}

bool hasUserEntry(const ConfigDict& config) {
    const ConfigValue* entry = config.find(QStringLiteral("userEntry"));
    return entry && entry->isDict() && !entry->dict().isEmpty();
}

std::optional<ConfigDict> userEntry(const Input& input) {
    const ConfigValue* entry = input.config.find(QStringLiteral("userEntry"));
    return UserEntryFields::applying(input.savedUserEntry, entry && entry->isDict()
                                                               ? std::optional<ConfigDict>(entry->dict())
                                                               : std::nullopt);
}

qint64 finalCountdown(const ConfigDict& config) {
    const ConfigValue* v = config.find(QStringLiteral("finalCountdown"));
    std::optional<qint64> n = v ? v->intValue() : std::nullopt;
    if (!n)
        return 60;
    return *n < 1 ? 0 : *n;
}

std::optional<QString> finalButtonLabel(const ConfigDict& config, std::optional<qint64> countdown) {
    QString label = QStringLiteral("Continue");
    if (const ConfigValue* v = config.find(QStringLiteral("finalAction")); v && v->isString()) {
        if (v->string() == QLatin1String("restart"))
            label = QStringLiteral("Restart");
        else if (v->string() == QLatin1String("shutdown"))
            label = QStringLiteral("Shut Down");
        else if (v->string() == QLatin1String("none"))
            return std::nullopt;
    }
    if (countdown && *countdown >= 1)
        label += QStringLiteral(" (") + QString::number(*countdown) + u')';
    return label;
}

QString actionLabel(const ConfigDict& action, const std::optional<ConfigDict>& userEntry) {
    const ConfigValue* own = action.find(QStringLiteral("label"));
    const std::optional<QString> text = own ? own->displayString() : std::nullopt;
    return PreviewText::substitute(text ? *text : ActionStrip::kindName(detectActionKind(action)), userEntry);
}

StyledText statusLine(const Input& input) {
    const std::optional<ConfigDict> entry = userEntry(input);
    switch (input.run.state) {
    case TestRunController::State::idle:
        return PreviewText::markdown(
            nonEmptyText(input.config, "startingMessage").value_or(QStringLiteral("Getting Ready…")), entry);
    case TestRunController::State::finished:
        return PreviewText::markdown(
            nonEmptyText(input.config, "finishedMessage").value_or(QStringLiteral("Finished")), entry);
    case TestRunController::State::running:
        break;
    }
    const QList<TestRunController::TileState>& tiles = input.run.tileStates;
    qsizetype i = -1;
    for (qsizetype k = 0; k < tiles.size() && i < 0; ++k)
        if (tiles[k] == TestRunController::TileState::running)
            i = k;
    for (qsizetype k = tiles.size() - 1; k >= 0 && i < 0; --k)
        if (tiles[k] == TestRunController::TileState::done)
            i = k;
    if (i < 0)
        i = 0;
    const QString label = i < input.actions.size() ? actionLabel(input.actions[i], entry) : QString();
    return StyledText::plain(label + QStringLiteral(" (Step ") + QString::number(i + 1) +
                             QStringLiteral(" of ") + QString::number(input.actions.size()) + u')');
}

namespace {

// The vertical stack's pieces, measured before anything is placed: the stack
// is centred in the frame when it is taller than 650 points.
struct Layout {
    QColor accent;
    std::optional<ConfigDict> entry;
    QFont messageFont;
    StyledText message;
    int messageLines = 1;
    qreal messageHeight = 0;
    bool panel = false;
    qreal stripHeight = 0;
    StyledText status;
    QFont statusFont;
    QFont finalFont;
    std::optional<QString> finalLabel;
    bool showFinal = false;
    qreal finalHeight = 0;
    qreal footerHeight = 0;
    qreal content = 0;
    qreal top = 0;
};

Layout measure(const Input& in) {
    const ConfigDict& config = in.config;
    Layout l;
    l.accent = accent(config);
    l.entry = userEntry(in);
    const bool idle = in.run.state == TestRunController::State::idle;
    l.messageFont = Tokens::system(17);
    const ConfigValue* messageValue = config.find(QStringLiteral("message"));
    const std::optional<QString> messageSource = messageValue ? messageValue->displayString() : std::nullopt;
    l.message = PreviewText::markdown(
        messageSource.value_or(QStringLiteral("Setup Manager is configuring your Mac…")), l.entry);
    l.messageLines = idle ? 3 : 1;
    l.messageHeight = SceneText::measure(l.message, l.messageFont, 700, l.messageLines).size.height();
    l.panel = in.userEntryPanelVisible && config.find(QStringLiteral("userEntry")) &&
              config.find(QStringLiteral("userEntry"))->isDict();
    l.stripHeight = l.panel ? qMax<qreal>(200, in.panelHeight) : ActionStrip::height;
    l.status = statusLine(in);
    l.statusFont = Tokens::system(17);
    const qreal statusHeight = SceneText::measure(l.status, l.statusFont, 640, 2).size.height();
    l.finalFont = Tokens::system(15, QFont::Medium);
    const qreal footerRow = qMax<qreal>(20, SceneText::lineHeight(Tokens::system(15)));
    l.finalLabel = finalButtonLabel(config, in.countdown);
    l.showFinal = in.run.state == TestRunController::State::finished && l.finalLabel;
    l.finalHeight = SceneText::lineHeight(l.finalFont) + 14;
    l.footerHeight = qMax(footerRow, l.showFinal ? l.finalHeight : 0);
    l.content = bannerHeight + 34 + l.messageHeight + 16 + l.stripHeight + 28 + 8 + 8 + statusHeight +
                l.footerHeight + 24;
    l.top = l.content > height ? (height - l.content) / 2 : 0;
    return l;
}

void addFrame(Scene& scene, const QRectF& window, const ConfigDict& config) {
    SceneItem frame;
    frame.role = QStringLiteral("window");
    frame.rect = window;
    frame.shape = SceneItem::Shape::rounded;
    frame.radius = 24;
    frame.fill = Qt::white;
    frame.shadow = SceneItem::Shadow{QColor(0, 0, 0, 71), 25, {0, 18}};
    frame.unclipped = true;
    scene.add(frame);
    SpecBackground::add(scene, QStringLiteral("background"), window,
                        config.value(QStringLiteral("background")), Qt::white);
}

// The banner's colour or picture, when "banner" names one.
void addBannerBackground(Scene& scene, const QRectF& banner, const QPainterPath& bannerClip,
                         const QString& bannerSpec, const QColor& accentColor) {
    SceneItem back;
    back.role = QStringLiteral("banner");
    back.rect = banner;
    back.clip = bannerClip;
    if (bannerSpec.startsWith(u'#')) {
        back.fill = colorFromHex(NamedColors::resolve(ConfigValue(bannerSpec), QStringLiteral("#0A7AFF")))
                        .value_or(accentColor);
        scene.add(back);
    } else if (const QImage image = IconSource::image(bannerSpec); !image.isNull()) {
        qreal w = IconSource::pixelWidth(image), h = IconSource::pixelHeight(image);
        if (IconSource::pixelWidth(image) > 800) {
            w /= 2;
            h /= 2;
        }
        back.kind = SceneItem::Kind::image;
        back.image = image;
        back.rect = QRectF(banner.center().x() - w / 2, banner.bottom() - h, w, h);
        back.tooltip = bannerSpec;
        scene.add(back);
    }
}

// The icon and title in the banner; over a banner picture the title sits on a dark capsule.
void addIconAndTitle(Scene& scene, const QRectF& banner, const QPainterPath& bannerClip, bool withBanner,
                     const std::optional<QString>& titleText, const std::optional<QString>& iconText,
                     const Layout& l) {
    const QFont titleFont = Tokens::system(26);
    const QString title =
        PreviewText::substitute(titleText.value_or(QStringLiteral("Welcome to Setup Manager")), l.entry);
    const qreal titleLine = SceneText::lineHeight(titleFont);
    const qreal titleHeight = withBanner ? titleLine + 6 : titleLine;
    const qreal spacing = withBanner ? 22 : 26, padTop = withBanner ? 8 : 24;
    const qreal block = padTop + 108 + spacing + titleHeight;
    const qreal y = banner.top() + (bannerHeight - block) / 2 + padTop;
    SceneItem icon;
    icon.kind = SceneItem::Kind::icon;
    icon.role = QStringLiteral("icon");
    icon.rect = QRectF(width / 2 - 54, y, 108, 108);
    icon.iconSpec = iconText.value_or(QStringLiteral("name:AppIcon"));
    icon.accent = l.accent;
    icon.clip = bannerClip;
    scene.add(icon);
    const qreal textWidth = qMin(SceneText::idealWidth(title, titleFont), width - (withBanner ? 36 : 0));
    const qreal ty = y + 108 + spacing;
    if (withBanner) {
        SceneItem capsule;
        capsule.role = QStringLiteral("title.capsule");
        capsule.shape = SceneItem::Shape::capsule;
        capsule.fill = QColor(0, 0, 0, 102);
        capsule.rect = QRectF(width / 2 - textWidth / 2 - 18, ty, textWidth + 36, titleHeight);
        capsule.clip = bannerClip;
        scene.add(capsule);
    }
    SceneItem t;
    t.kind = SceneItem::Kind::text;
    t.role = QStringLiteral("title");
    t.text = StyledText::plain(title);
    t.font = titleFont;
    t.color = withBanner ? QColor(Qt::white) : QColor(0x1d, 0x1d, 0x1f);
    t.maxLines = 1;
    t.rect = QRectF(width / 2 - textWidth / 2, ty + (withBanner ? 3 : 0), textWidth, titleLine);
    t.clip = bannerClip;
    scene.add(t);
}

// Returns the banner's rectangle, which the rest of the stack follows.
QRectF addBanner(Scene& scene, const ConfigDict& config, const Layout& l) {
    const QRectF banner(0, l.top, width, bannerHeight);
    QPainterPath bannerClip;
    bannerClip.addRect(banner);
    const std::optional<QString> bannerSpec = nonEmptyText(config, "banner");
    if (bannerSpec)
        addBannerBackground(scene, banner, bannerClip, *bannerSpec, l.accent);
    const std::optional<QString> titleText = nonEmptyText(config, "title");
    const std::optional<QString> iconText = nonEmptyText(config, "icon");
    if (!bannerSpec || (titleText && iconText))
        addIconAndTitle(scene, banner, bannerClip, bannerSpec.has_value(), titleText, iconText, l);
    ActionStrip::addGlobe(scene, QRectF(width - 8 - 35, banner.top() + 8, 35, 35),
                          config.contains(QStringLiteral("networkCheck")));
    return banner;
}

// The action tiles, or the place the user-entry panel is laid over.
void addStripArea(Scene& scene, const Input& in, const Layout& l, qreal y) {
    if (l.panel) {
        SceneItem place;
        place.role = QStringLiteral("userEntryPanel");
        place.rect = QRectF(width / 2 - panelWidth / 2, y + (l.stripHeight - in.panelHeight) / 2, panelWidth,
                            in.panelHeight);
        scene.add(place);
    } else {
        const int current = ActionStrip::currentIndex(in.run, in.actions.size());
        ActionStrip::add(scene, QRectF(0, y, width, ActionStrip::height), in.actions, in.config, l.accent,
                         in.run, in.stripPosition.value_or(current));
    }
}

void addProgress(Scene& scene, const Input& in, const Layout& l, qreal y) {
    SceneItem bar;
    bar.role = QStringLiteral("progress.track");
    bar.shape = SceneItem::Shape::capsule;
    bar.fill = QColor(0xF0, 0xF0, 0xF0);
    bar.rect = QRectF(width / 2 - 205, y, 410, 8);
    scene.add(bar);
    const double shown = qBound(0.0, in.shownProgress.value_or(in.progress), 1.0);
    if (shown > 0) {
        SceneItem fill = bar;
        fill.role = QStringLiteral("progress.fill");
        fill.fill = l.accent;
        fill.rect.setWidth(410 * shown);
        scene.add(fill);
    }
}

// "About this Mac…" on the left; the help ring, the logo and "Powered by Jamf"
// from the right edge, laid out right to left.
void addFooterSides(Scene& scene, const ConfigDict& config, const QColor& accentColor, qreal mid) {
    const QFont aboutFont = Tokens::system(15);
    SceneItem about;
    about.kind = SceneItem::Kind::text;
    about.role = QStringLiteral("footer.about");
    about.text = StyledText::plain(QStringLiteral("About this Mac…"));
    about.font = aboutFont;
    about.color = accentColor;
    about.alignment = Qt::AlignLeft;
    about.maxLines = 1;
    const qreal aboutHeight = SceneText::lineHeight(aboutFont);
    about.rect =
        QRectF(28, mid - aboutHeight / 2, SceneText::idealWidth(about.plainText(), aboutFont), aboutHeight);
    scene.add(about);
    qreal x = width - 28;
    if (config.contains(QStringLiteral("help"))) {
        x -= 20;
        SceneItem ring;
        ring.role = QStringLiteral("footer.help");
        ring.shape = SceneItem::Shape::ellipse;
        ring.stroke = accentColor;
        ring.strokeWidth = 1.8;
        ring.rect = QRectF(x, mid - 10, 20, 20);
        scene.add(ring);
        SceneItem mark = textItem(QStringLiteral("footer.help.mark"), StyledText::plain(QStringLiteral("?")),
                                  Tokens::system(13, QFont::Medium), accentColor, x + 10, 0, 20, 1);
        mark.rect.moveTop(mid - mark.rect.height() / 2);
        scene.add(mark);
        x -= 4 + 12;
    }
    x -= 15;
    SceneItem square;
    square.role = QStringLiteral("footer.logo");
    square.shape = SceneItem::Shape::rounded;
    square.radius = 3;
    square.fill = QColor(0x8E, 0x8E, 0x93);
    square.rect = QRectF(x, mid - 7.5, 15, 15);
    scene.add(square);
    const QFont poweredFont = Tokens::system(13);
    const QString powered = QStringLiteral("Powered by Jamf");
    const qreal poweredWidth = SceneText::idealWidth(powered, poweredFont);
    x -= 12 + poweredWidth;
    SceneItem poweredItem =
        textItem(QStringLiteral("footer.powered"), StyledText::plain(powered), poweredFont,
                 QColor(0x8E, 0x8E, 0x93), x + poweredWidth / 2, 0, poweredWidth, 1);
    poweredItem.rect.moveTop(mid - poweredItem.rect.height() / 2);
    scene.add(poweredItem);
}

void addFinalButton(Scene& scene, const Layout& l, qreal mid) {
    const qreal labelWidth = SceneText::idealWidth(*l.finalLabel, l.finalFont);
    SceneItem pill;
    pill.role = QStringLiteral("finalButton");
    pill.shape = SceneItem::Shape::capsule;
    pill.fill = l.accent;
    pill.rect =
        QRectF(width / 2 - labelWidth / 2 - 22, mid - l.finalHeight / 2, labelWidth + 44, l.finalHeight);
    scene.add(pill);
    SceneItem label = textItem(QStringLiteral("finalButton.label"), StyledText::plain(*l.finalLabel),
                               l.finalFont, Qt::white, width / 2, pill.rect.top() + 7, labelWidth + 2, 1);
    scene.add(label);
}

// At the bottom of the frame, or after the content when it overflows.
void addFooter(Scene& scene, const ConfigDict& config, const Layout& l) {
    const qreal footerBottom = l.content > height ? l.top + l.content - 24 : height - 24;
    const qreal fy = footerBottom - l.footerHeight;
    const qreal mid = fy + l.footerHeight / 2;
    addFooterSides(scene, config, l.accent, mid);
    if (l.showFinal)
        addFinalButton(scene, l, mid);
}

void addBorder(Scene& scene, const QRectF& window) {
    SceneItem border;
    border.role = QStringLiteral("window.border");
    border.rect = window;
    border.shape = SceneItem::Shape::rounded;
    border.radius = 24;
    border.stroke = QColor(0, 0, 0, 26);
    border.strokeWidth = 1;
    scene.add(border);
}

} // namespace

Scene build(const Input& in) {
    Scene scene;
    scene.size = QSizeF(width, height);
    const QRectF window(0, 0, width, height);
    scene.clip.addRoundedRect(window, 24, 24);
    addFrame(scene, window, in.config);
    const Layout l = measure(in);

    const QRectF banner = addBanner(scene, in.config, l);

    qreal y = banner.bottom() + 34;
    SceneItem messageItem =
        textItem(QStringLiteral("message"), l.message, l.messageFont, ink, width / 2, y, 700, l.messageLines);
    messageItem.linkColor = l.accent;
    scene.add(messageItem);
    y += l.messageHeight + 16;

    addStripArea(scene, in, l, y);
    y += l.stripHeight + 28;

    addProgress(scene, in, l, y);
    y += 8 + 8;
    SceneItem statusItem =
        textItem(QStringLiteral("status"), l.status, l.statusFont, ink, width / 2, y, 640, 2);
    statusItem.linkColor = l.accent;
    scene.add(statusItem);

    addFooter(scene, in.config, l);
    addBorder(scene, window);
    return scene;
}

} // namespace SetupManagerScene
