#include "WelcomeScene.h"

#include "SceneText.h"
#include "SpecBackground.h"

#include "look/Tokens.h"
#include "model/NamedColors.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace {

const ConfigValue* find(const ConfigDict& d, const char* key) {
    return d.find(QString::fromLatin1(key));
}

bool boolOr(const ConfigDict& d, const char* key, bool otherwise) {
    const ConfigValue* v = find(d, key);
    return v && v->asBool() ? *v->asBool() : otherwise;
}

} // namespace

namespace WelcomeScene {

QString backgroundSpec(const ConfigDict& welcome) {
    const ConfigValue* v = find(welcome, "background");
    const std::optional<QString> text = v ? v->displayString() : std::nullopt;
    return text.value_or(QStringLiteral("wallpaper"));
}

std::optional<double> luminance(const QString& colorText) {
    QString hex = colorText.mid(1);
    if (hex.size() == 3)
        hex = QString(hex[0]) + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    if (hex.isEmpty() || !ok)
        return std::nullopt;
    const double r = (value >> 16) & 0xff, g = (value >> 8) & 0xff, b = value & 0xff;
    return 0.2126 * r / 255 + 0.7152 * g / 255 + 0.0722 * b / 255;
}

bool isDarkBackground(const ConfigDict& welcome) {
    if (!backgroundSpec(welcome).startsWith(u'#'))
        return true;
    const std::optional<double> l = luminance(
        NamedColors::resolve(welcome.value(QStringLiteral("background")), QStringLiteral("#3b4a6b")));
    return !l || *l < 0.5;
}

QColor textColor(const ConfigDict& welcome, const char* key) {
    const ConfigValue* v = find(welcome, key);
    if (v && !v->displayString().value_or(QString()).isEmpty())
        if (const std::optional<QColor> c = colorFromHex(NamedColors::resolve(*v, QStringLiteral("#FFFFFF"))))
            return *c;
    return isDarkBackground(welcome) ? QColor(Qt::white) : QColor(0x1d, 0x1d, 0x1f);
}

QFont titleFont(const ConfigDict& welcome) {
    double size = 60;
    if (const ConfigValue* v = find(welcome, "titleFontSize")) {
        if (const qint64* i = v->asInt())
            size = double(*i);
        else if (const double* r = v->asReal(); r && std::isfinite(*r))
            size = *r;
    }
    size = qBound(22.0, size / 60 * 40, 64.0);
    const ConfigValue* styleValue = find(welcome, "titleFontStyle");
    const QString style = styleValue && styleValue->isString() ? styleValue->string().toLower() : QString();
    QFont::Weight weight = QFont::Medium;
    if (style.contains(QLatin1String("semibold")) || style.contains(QLatin1String("medium")))
        weight = QFont::DemiBold;
    else if (style.contains(QLatin1String("bold")) || style.contains(QLatin1String("heavy")) ||
             style.contains(QLatin1String("black")))
        weight = QFont::Bold;
    else if (style.contains(QLatin1String("light")))
        weight = QFont::Light;
    else if (style.contains(QLatin1String("thin")))
        weight = QFont::Thin;
    QFont font = Tokens::system(qRound(size), weight);
    const ConfigValue* face = find(welcome, "titleFont");
    if (face && face->isString() && !face->string().isEmpty() && QFontDatabase::hasFamily(face->string())) {
        font.setFamilies({face->string()});
        font.setWeight(weight);
    }
    if (style.contains(QLatin1String("italic")))
        font.setItalic(true);
    return font;
}

QString languagesLabel(const ConfigDict& welcome) {
    const ConfigValue* v = find(welcome, "languages");
    const qsizetype n = v ? v->stringList().size() : 0;
    return n >= 1 ? QString::number(n) + QStringLiteral(" languages") : QStringLiteral("all macOS languages");
}

QSizeF cardSize(const QSizeF& available) {
    const qreal w = qMax<qreal>(0, std::min({maxWidth, available.width(), available.height() * aspect}));
    return {w, w / aspect};
}

Scene build(const ConfigDict& welcome, const QSizeF& size) {
    Scene scene;
    scene.size = size;
    const QRectF card(QPointF(0, 0), size);
    scene.clip.addRoundedRect(card, 12, 12);
    SceneItem shadow;
    shadow.role = QStringLiteral("card");
    shadow.rect = card;
    shadow.shape = SceneItem::Shape::rounded;
    shadow.radius = 12;
    shadow.fill = QColor(0x3b, 0x4a, 0x6b);
    shadow.shadow = SceneItem::Shadow{QColor(0, 0, 0, 71), 25, {0, 18}};
    shadow.unclipped = true;
    scene.add(shadow);

    const QString spec = backgroundSpec(welcome);
    const bool covered =
        spec != QLatin1String("wallpaper") && !spec.startsWith(u'#') && !spec.startsWith(u'/');
    const bool blur = boolOr(welcome, "blur", true);
    // The background reaches 20 points past the card so the blur has no pale edge.
    const QRectF extended = card.adjusted(-20, -20, 20, 20);
    const ConfigValue* value = find(welcome, "background");
    SpecBackground::add(scene, QStringLiteral("background"), extended,
                        value ? std::optional<ConfigValue>(*value) : std::nullopt, QColor(0x3b, 0x4a, 0x6b));
    if (covered) {
        SceneItem cover;
        cover.role = QStringLiteral("background.cover");
        cover.rect = extended;
        cover.gradient = SceneItem::Gradient{
            {0, 0}, {1, 1}, {{0, QColor(0x20, 0x30, 0x4a)}, {1, QColor(0x7f, 0x93, 0xb8)}}};
        scene.add(cover);
    }
    for (SceneItem& item : scene.items)
        if (item.role.startsWith(QLatin1String("background"))) {
            item.blur = blur ? 14 : 0;
            item.opaqueBlur = true;
            item.saturation = 1.2;
        }

    const QColor titleColor = textColor(welcome, "titleColor");
    const QColor buttonColor = textColor(welcome, "buttonColor");
    const QFont font = titleFont(welcome);
    const ConfigValue* titleValue = find(welcome, "title");
    const QString title = titleValue ? titleValue->displayString().value_or(QStringLiteral("Welcome"))
                                     : QStringLiteral("Welcome");
    const qreal titleWidth = qMax<qreal>(1, size.width() - 60);
    const qreal titleHeight =
        title.isEmpty() ? 0 : SceneText::measure(StyledText::plain(title), font, titleWidth, 0).size.height();
    const QFont buttonFont = Tokens::system(13, QFont::DemiBold);
    const qreal buttonHeight = SceneText::lineHeight(buttonFont) + 14;
    const qreal buttonWidth = SceneText::idealWidth(QStringLiteral("Continue"), buttonFont) + 44;
    const qreal block = titleHeight + (title.isEmpty() ? 0 : 22) + buttonHeight;
    qreal y = (size.height() - block) / 2;
    const qreal y0 = y;
    if (!title.isEmpty()) {
        SceneItem t;
        t.kind = SceneItem::Kind::text;
        t.role = QStringLiteral("title.shadow");
        t.text = StyledText::plain(title);
        t.font = font;
        t.color = QColor(0, 0, 0, 64);
        t.rect = QRectF(30, y + 2, titleWidth, titleHeight);
        t.blur = 9;
        scene.add(t);
        t.role = QStringLiteral("title");
        t.color = titleColor;
        t.blur = 0;
        t.rect.translate(0, -2);
        scene.add(t);
        y += titleHeight + 22;
    }
    SceneItem button;
    button.role = QStringLiteral("continue");
    button.rect = QRectF(size.width() / 2 - buttonWidth / 2, y, buttonWidth, buttonHeight);
    button.shape = SceneItem::Shape::rounded;
    button.radius = 8;
    button.fill = QColor(255, 255, 255, 20);
    button.stroke = buttonColor;
    button.strokeWidth = 1.5;
    scene.add(button);
    SceneItem label;
    label.kind = SceneItem::Kind::text;
    label.role = QStringLiteral("continue.label");
    label.text = StyledText::plain(QStringLiteral("Continue"));
    label.font = buttonFont;
    label.color = buttonColor;
    label.maxLines = 1;
    label.rect = QRectF(button.rect.left(), y + 7, buttonWidth, SceneText::lineHeight(buttonFont));
    scene.add(label);

    qreal languagesTop = size.height();
    if (boolOr(welcome, "showLanguages", true)) {
        SceneItem line;
        line.kind = SceneItem::Kind::text;
        line.role = QStringLiteral("languages");
        line.text = StyledText::plain(QStringLiteral("Change Language · ") + languagesLabel(welcome));
        line.font = Tokens::system(11);
        line.color = Tokens::withOpacity(buttonColor, 0.9);
        line.alignment = Qt::AlignLeft;
        line.maxLines = 1;
        const qreal h = SceneText::lineHeight(line.font);
        line.rect = QRectF(18, size.height() - 14 - h, qMax<qreal>(1, size.width() - 36), h);
        languagesTop = line.rect.top();
        scene.add(line);
    }
    if (!boolOr(welcome, "showWelcome", true)) {
        SceneItem veil;
        veil.role = QStringLiteral("veil");
        veil.rect = card;
        veil.fill = QColor(0, 0, 0, 158);
        scene.add(veil);
        SceneItem note;
        note.kind = SceneItem::Kind::text;
        note.role = QStringLiteral("veil.text");
        note.text = StyledText::plain(QStringLiteral("showWelcome is off — this screen is skipped"));
        note.font = Tokens::system(13, QFont::DemiBold);
        note.color = Qt::white;
        // Centred on the card the note would sit on the title it dims: it takes the middle of
        // the larger clear band, under the button or over the title.
        const qreal h = SceneText::lineHeight(note.font);
        const qreal contentTop = title.isEmpty() ? button.rect.top() : y0;
        const qreal below = button.rect.bottom(), belowEnd = languagesTop;
        const bool under = belowEnd - below >= contentTop;
        const qreal bandTop = under ? below : 0, bandEnd = under ? belowEnd : contentTop;
        note.rect = QRectF(0, bandTop + (bandEnd - bandTop - h) / 2, size.width(), h);
        scene.add(note);
    }
    return scene;
}

} // namespace WelcomeScene
