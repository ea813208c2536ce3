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

Scene build(const Input& in) {
    Scene scene;
    scene.size = QSizeF(width, height);
    const QRectF window(0, 0, width, height);
    scene.clip.addRoundedRect(window, 24, 24);
    const ConfigDict& config = in.config;
    const QColor accentColor = accent(config);
    const std::optional<ConfigDict> entry = userEntry(in);
    const bool idle = in.run.state == TestRunController::State::idle;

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

    // The vertical stack's pieces, measured first; the stack is centred in the
    // frame when it is taller than 650 points.
    const QFont messageFont = Tokens::system(17);
    const ConfigValue* messageValue = config.find(QStringLiteral("message"));
    const std::optional<QString> messageSource = messageValue ? messageValue->displayString() : std::nullopt;
    const StyledText message = PreviewText::markdown(
        messageSource.value_or(QStringLiteral("Setup Manager is configuring your Mac…")), entry);
    const int messageLines = idle ? 3 : 1;
    const qreal messageHeight = SceneText::measure(message, messageFont, 700, messageLines).size.height();
    const bool panel = in.userEntryPanelVisible && config.find(QStringLiteral("userEntry")) &&
                       config.find(QStringLiteral("userEntry"))->isDict();
    const qreal stripHeight = panel ? qMax<qreal>(200, in.panelHeight) : ActionStrip::height;
    const StyledText status = statusLine(in);
    const QFont statusFont = Tokens::system(17);
    const qreal statusHeight = SceneText::measure(status, statusFont, 640, 2).size.height();
    const QFont finalFont = Tokens::system(15, QFont::Medium);
    const qreal footerRow = qMax<qreal>(20, SceneText::lineHeight(Tokens::system(15)));
    const std::optional<QString> finalLabel = finalButtonLabel(config, in.countdown);
    const bool showFinal = in.run.state == TestRunController::State::finished && finalLabel;
    const qreal finalHeight = SceneText::lineHeight(finalFont) + 14;
    const qreal footerHeight = qMax(footerRow, showFinal ? finalHeight : 0);
    const qreal content =
        bannerHeight + 34 + messageHeight + 16 + stripHeight + 28 + 8 + 8 + statusHeight + footerHeight + 24;
    const qreal top = content > height ? (height - content) / 2 : 0;

    // Banner.
    const QRectF banner(0, top, width, bannerHeight);
    QPainterPath bannerClip;
    bannerClip.addRect(banner);
    const std::optional<QString> bannerSpec = nonEmptyText(config, "banner");
    if (bannerSpec) {
        SceneItem back;
        back.role = QStringLiteral("banner");
        back.rect = banner;
        back.clip = bannerClip;
        if (bannerSpec->startsWith(u'#')) {
            back.fill =
                colorFromHex(NamedColors::resolve(ConfigValue(*bannerSpec), QStringLiteral("#0A7AFF")))
                    .value_or(accentColor);
            scene.add(back);
        } else if (const QImage image = IconSource::image(*bannerSpec); !image.isNull()) {
            qreal w = IconSource::pixelWidth(image), h = IconSource::pixelHeight(image);
            if (IconSource::pixelWidth(image) > 800) {
                w /= 2;
                h /= 2;
            }
            back.kind = SceneItem::Kind::image;
            back.image = image;
            back.rect = QRectF(banner.center().x() - w / 2, banner.bottom() - h, w, h);
            back.tooltip = *bannerSpec;
            scene.add(back);
        }
    }
    const std::optional<QString> titleText = nonEmptyText(config, "title");
    const std::optional<QString> iconText = nonEmptyText(config, "icon");
    if (!bannerSpec || (titleText && iconText)) {
        const bool withBanner = bannerSpec.has_value();
        const QFont titleFont = Tokens::system(26);
        const QString title =
            PreviewText::substitute(titleText.value_or(QStringLiteral("Welcome to Setup Manager")), entry);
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
        icon.accent = accentColor;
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
    ActionStrip::addGlobe(scene, QRectF(width - 8 - 35, banner.top() + 8, 35, 35),
                          config.contains(QStringLiteral("networkCheck")));

    // Message.
    qreal y = banner.bottom() + 34;
    SceneItem messageItem =
        textItem(QStringLiteral("message"), message, messageFont, ink, width / 2, y, 700, messageLines);
    messageItem.linkColor = accentColor;
    scene.add(messageItem);
    y += messageHeight + 16;

    // Strip area.
    if (panel) {
        SceneItem place;
        place.role = QStringLiteral("userEntryPanel");
        place.rect = QRectF(width / 2 - panelWidth / 2, y + (stripHeight - in.panelHeight) / 2, panelWidth,
                            in.panelHeight);
        scene.add(place);
    } else {
        const int current = ActionStrip::currentIndex(in.run, in.actions.size());
        ActionStrip::add(scene, QRectF(0, y, width, ActionStrip::height), in.actions, config, accentColor,
                         in.run, in.stripPosition.value_or(current));
    }
    y += stripHeight + 28;

    // Progress.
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
        fill.fill = accentColor;
        fill.rect.setWidth(410 * shown);
        scene.add(fill);
    }
    y += 8 + 8;
    SceneItem statusItem = textItem(QStringLiteral("status"), status, statusFont, ink, width / 2, y, 640, 2);
    statusItem.linkColor = accentColor;
    scene.add(statusItem);

    // Footer, at the bottom of the frame (or after the content when it overflows).
    const qreal footerBottom = content > height ? top + content - 24 : height - 24;
    const qreal fy = footerBottom - footerHeight;
    const qreal mid = fy + footerHeight / 2;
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
    if (showFinal) {
        const qreal labelWidth = SceneText::idealWidth(*finalLabel, finalFont);
        SceneItem pill;
        pill.role = QStringLiteral("finalButton");
        pill.shape = SceneItem::Shape::capsule;
        pill.fill = accentColor;
        pill.rect =
            QRectF(width / 2 - labelWidth / 2 - 22, mid - finalHeight / 2, labelWidth + 44, finalHeight);
        scene.add(pill);
        SceneItem label = textItem(QStringLiteral("finalButton.label"), StyledText::plain(*finalLabel),
                                   finalFont, Qt::white, width / 2, pill.rect.top() + 7, labelWidth + 2, 1);
        scene.add(label);
    }

    SceneItem border;
    border.role = QStringLiteral("window.border");
    border.rect = window;
    border.shape = SceneItem::Shape::rounded;
    border.radius = 24;
    border.stroke = QColor(0, 0, 0, 26);
    border.strokeWidth = 1;
    scene.add(border);
    return scene;
}

} // namespace SetupManagerScene
