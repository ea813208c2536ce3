#include "ChecklistScene.h"

#include "IconSource.h"
#include "ImageFileCache.h"
#include "SceneText.h"
#include "SpecBackground.h"

#include "catalog_io/BundleCatalog.h"
#include "catalog_io/StepLibrary.h"
#include "look/Tokens.h"
#include "model/NamedColors.h"
#include "model/SetupChecklistSpec.h"

namespace {

using ChecklistScene::Input;

constexpr qreal titleBarHeight = 34;
constexpr qreal sidebarWidth = 200;

std::optional<QString> textOf(const ConfigDict& dict, const char* key) {
    const ConfigValue* v = dict.find(QString::fromLatin1(key));
    return v ? v->displayString() : std::nullopt;
}

QString nonEmpty(const ConfigDict& dict, const char* key) {
    return textOf(dict, key).value_or(QString());
}

QString lastPathPart(const QString& text) {
    const QStringList parts = text.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

QString sourceOf(const ConfigValue* value, const QString& fallback) {
    return IconSource::spec(value ? std::optional<ConfigValue>(*value) : std::nullopt, fallback);
}

// Items are built at the origin of their block and moved into place.
struct Block {
    QList<SceneItem> items;
    qreal height = 0;
    void add(SceneItem item) { items.append(std::move(item)); }
};

class Builder {
public:
    explicit Builder(const Input& in) : m_in(in), m_dark(in.dark) {}

    QColor ink() const { return Tokens::ink(m_dark); }
    QColor secondary() const { return Tokens::secondaryText(m_dark); }
    QColor tertiary() const { return Tokens::tertiaryText(m_dark); }

    static SceneItem text(const QString& role, const QString& s, const QFont& font, const QColor& color,
                          qreal x, qreal y, qreal width, int maxLines,
                          Qt::Alignment align = Qt::AlignHCenter) {
        SceneItem item;
        item.kind = SceneItem::Kind::text;
        item.role = role;
        item.text = StyledText::plain(s);
        item.font = font;
        item.color = color;
        item.alignment = align;
        item.maxLines = maxLines;
        item.rect = QRectF(x, y, width, SceneText::measure(item.text, font, width, maxLines).size.height());
        if (s.isEmpty())
            item.rect.setHeight(0);
        return item;
    }
    static SceneItem box(const QString& role, const QRectF& rect, const QColor& fill, qreal radius = 0) {
        SceneItem item;
        item.role = role;
        item.rect = rect;
        item.fill = fill;
        item.radius = radius;
        item.shape = radius > 0 ? SceneItem::Shape::rounded : SceneItem::Shape::rect;
        return item;
    }
    static SceneItem border(const QString& role, const QRectF& rect, const QColor& color, qreal radius,
                            qreal width = 1) {
        SceneItem item = box(role, rect, QColor(), radius);
        item.stroke = color;
        item.strokeWidth = width;
        return item;
    }
    static SceneItem icon(const QString& role, const QRectF& rect, const QString& spec,
                          const QColor& accent) {
        SceneItem item;
        item.kind = SceneItem::Kind::icon;
        item.role = role;
        item.rect = rect;
        item.iconSpec = spec;
        item.accent = accent;
        return item;
    }

    // A step's mock-up, laid out in `width` points (the main column's), centred.
    Block kindMock(const ConfigDict& step, qreal width, const QColor& accent, bool done) const {
        switch (ChecklistScene::kindOf(step)) {
        case StepKind::agreement:
            return agreementMock(step, width, done);
        case StepKind::open:
        case StepKind::script:
            return openMock(step, width, accent);
        case StepKind::defaultApp:
            return defaultAppMock(step, width, accent);
        case StepKind::screensharing:
            return screensharingMock(step, width, done);
        case StepKind::dock:
            return dockMock(step, width);
        case StepKind::wallpaper:
            return wallpaperMock(width, accent);
        case StepKind::message:
            break;
        }
        return {};
    }

    Block agreementMock(const ConfigDict& step, qreal width, bool done) const {
        Block b;
        const qreal w = qMin<qreal>(420, width), x = (width - w) / 2;
        QString name = lastPathPart(nonEmpty(step, "document"));
        if (name.isEmpty())
            name = QStringLiteral("document");
        static const QString placeholder = QStringLiteral(
            "Lorem ipsum dolor sit amet, consectetur adipiscing elit. Sed do eiusmod tempor incididunt "
            "ut labore et dolore magna aliqua. Ut enim ad minim veniam…\n\nSection 1 … Section 2 … "
            "Section 3 …");
        b.add(box(QStringLiteral("mock.document"), QRectF(x, 0, w, 96), Tokens::cardBackground(m_dark), 8));
        SceneItem doc = text(QStringLiteral("mock.document.text"), name + u'\n' + placeholder,
                             Tokens::system(11), secondary(), x + 10, 10, w - 20 - 8, 0, Qt::AlignLeft);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(x, 0, w, 96), 8, 8);
        doc.clip = clip;
        const qreal docHeight = doc.rect.height();
        b.add(doc);
        // The visible scroll indicator of a document taller than its box.
        if (docHeight + 20 > 96) {
            const qreal knob = qMax<qreal>(16, 96 * 96 / (docHeight + 20));
            SceneItem bar = box(QStringLiteral("mock.document.scroller"), QRectF(x + w - 7, 3, 4, knob - 6),
                                Tokens::withOpacity(ink(), 0.35), 2);
            b.add(bar);
        }
        b.add(border(QStringLiteral("mock.document.border"), QRectF(x, 0, w, 96), Tokens::cardBorder(m_dark),
                     8));
        const QFont small = Tokens::system(12);
        const qreal line = SceneText::lineHeight(small);
        const qreal rowHeight = qMax<qreal>(line + 8, 18);
        const qreal y = 96 + 8;
        const QString label = ChecklistScene::buttonLabel(step);
        SceneItem check;
        check.role = QStringLiteral("control.agree");
        check.rect = QRectF(x, y + (rowHeight - 16) / 2, SceneText::idealWidth(label, small) + 22, 16);
        check.text = StyledText::plain(label);
        check.font = small;
        check.color = ink();
        check.accent = done ? QColor(Qt::green) : QColor(); // on while done (read by the control)
        b.add(check);
        const qreal saveWidth = SceneText::idealWidth(QStringLiteral("Save a Copy…"), small) + 20;
        const QRectF save(x + w - saveWidth, y, saveWidth, line + 8);
        b.add(box(QStringLiteral("mock.saveCopy"), save, Tokens::cardBackground(m_dark), 6));
        b.add(border(QStringLiteral("mock.saveCopy.border"), save, Tokens::fieldBorder(m_dark), 6));
        b.add(text(QStringLiteral("mock.saveCopy.label"), QStringLiteral("Save a Copy…"), small, ink(),
                   save.left(), save.top() + 4, save.width(), 1));
        b.height = y + rowHeight;
        return b;
    }

    Block openMock(const ConfigDict& step, qreal width, const QColor& accent) const {
        Block b;
        const QString label = ChecklistScene::buttonLabel(step);
        const QFont font = Tokens::system(13, QFont::DemiBold);
        const qreal w = SceneText::idealWidth(label, font) + 32, h = SceneText::lineHeight(font) + 12;
        const QRectF button((width - w) / 2, 0, w, h);
        b.add(box(QStringLiteral("mock.button"), button, accent, 7));
        b.add(text(QStringLiteral("mock.button.label"), label, font, Qt::white, button.left(), 6, w, 1));
        const SceneItem target = text(QStringLiteral("mock.target"), nonEmpty(step, "item"), Tokens::mono(),
                                      tertiary(), 0, h + 6, width, 1);
        b.add(target);
        b.height = h + 6 + SceneText::lineHeight(Tokens::mono());
        return b;
    }

    // One row of a choice list, `w` wide at (x, y); returns its height.
    qreal choiceRow(Block& b, const QString& role, qreal x, qreal y, qreal w, const QString& name,
                    const QString& id, bool selected, bool dashed, const QColor& accent) const {
        const QFont nameFont = Tokens::system(12), idFont = Tokens::system(10);
        const qreal inner =
            qMax<qreal>(12, qMax(SceneText::lineHeight(nameFont), SceneText::lineHeight(idFont)));
        const QRectF row(x, y, w, inner + 12);
        b.add(box(role, row, Tokens::cardBackground(m_dark), 8));
        const QRectF radio(x + 10, y + 6 + (inner - 12) / 2, 12, 12);
        SceneItem dot =
            box(role + QStringLiteral(".radio"), radio, selected ? accent : Tokens::cardBackground(m_dark));
        dot.shape = SceneItem::Shape::ellipse;
        dot.stroke = QColor(0xb8, 0xb8, 0xbe);
        dot.strokeWidth = 1;
        b.add(dot);
        if (selected) {
            SceneItem ring =
                border(role + QStringLiteral(".ring"), radio.adjusted(1, 1, -1, -1), Qt::white, 0, 2.5);
            ring.shape = SceneItem::Shape::ellipse;
            b.add(ring);
        }
        const qreal idWidth = qMin(SceneText::idealWidth(id, idFont), w / 2);
        b.add(text(role + QStringLiteral(".name"), name, nameFont, dashed ? secondary() : ink(), x + 30,
                   y + 6 + (inner - SceneText::lineHeight(nameFont)) / 2, w - 40 - idWidth - 8, 1,
                   Qt::AlignLeft));
        b.add(text(role + QStringLiteral(".id"), id, idFont, tertiary(), x + w - 10 - idWidth,
                   y + 6 + (inner - SceneText::lineHeight(idFont)) / 2, idWidth, 1, Qt::AlignRight));
        SceneItem edge =
            border(role + QStringLiteral(".border"), row, selected ? accent : Tokens::cardBorder(m_dark), 8);
        edge.dashed = dashed;
        b.add(edge);
        return row.height();
    }

    Block defaultAppMock(const ConfigDict& step, qreal width, const QColor& accent) const {
        Block b;
        const qreal w = qMin<qreal>(360, width), x = (width - w) / 2;
        const ConfigValue* ids = step.find(QStringLiteral("bundle-id"));
        const QStringList list = ids ? ids->stringList() : QStringList();
        qreal y = 0;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0)
                y += 6;
            y += choiceRow(b, QStringLiteral("mock.choice.%1").arg(i), x, y, w, BundleCatalog::name(list[i]),
                           list[i], i == 0, false, accent);
        }
        const ConfigValue* keep = step.find(QStringLiteral("mayKeepCurrent"));
        if (keep && keep->asBool() && *keep->asBool()) {
            if (!list.isEmpty())
                y += 6;
            y += choiceRow(b, QStringLiteral("mock.choice.keep"), x, y, w,
                           QStringLiteral("Keep current (Safari)"), QStringLiteral("com.apple.Safari"), false,
                           true, accent);
        }
        b.height = y;
        return b;
    }

    Block screensharingMock(const ConfigDict& step, qreal width, bool done) const {
        Block b;
        const qreal w = qMin<qreal>(360, width), x = (width - w) / 2;
        const ConfigValue* ids = step.find(QStringLiteral("bundle-id"));
        const QStringList list = ids ? ids->stringList() : QStringList();
        const QFont font = Tokens::system(12);
        const qreal inner = qMax<qreal>(SceneText::lineHeight(font), 14);
        qreal y = 0;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QString role = QStringLiteral("mock.app.%1").arg(i);
            const QRectF row(x, y, w, inner + 10);
            b.add(box(role, row, Tokens::cardBackground(m_dark), 8));
            b.add(text(role + QStringLiteral(".name"), BundleCatalog::name(list[i]), font, ink(), x + 10,
                       y + 5 + (inner - SceneText::lineHeight(font)) / 2, w - 20 - 32, 1, Qt::AlignLeft));
            SceneItem toggle;
            toggle.role = QStringLiteral("control.screenRecording.%1").arg(i);
            toggle.rect = QRectF(x + w - 10 - 26, y + 5 + (inner - 14) / 2, 26, 14);
            toggle.accent = done ? QColor(Qt::green) : QColor();
            b.add(toggle);
            b.add(border(role + QStringLiteral(".border"), row, Tokens::cardBorder(m_dark), 8));
            y += row.height() + 6;
        }
        b.add(text(QStringLiteral("mock.hint"),
                   QStringLiteral("System Settings › Privacy & Security › Screen & System Audio Recording"),
                   Tokens::system(10), tertiary(), x, y, w, 0));
        b.height = y + SceneText::lineHeight(Tokens::system(10));
        return b;
    }

    Block dockMock(const ConfigDict& step, qreal width) const {
        Block b;
        const QStringList modes = ChecklistScene::dockModes(step);
        const QFont font = Tokens::system(11, QFont::DemiBold);
        const qreal segHeight = SceneText::lineHeight(font) + 6;
        qreal controlWidth = 4;
        QList<qreal> widths;
        for (const QString& m : modes) {
            const QString title = m.isEmpty() ? m : m.left(1).toUpper() + m.mid(1);
            widths.append(SceneText::idealWidth(title, font) + 24);
            controlWidth += widths.last();
        }
        controlWidth += 2 * (modes.size() - 1);
        qreal x = (width - controlWidth) / 2;
        b.add(box(QStringLiteral("mock.modes"), QRectF(x, 0, controlWidth, segHeight + 4),
                  Tokens::chipWell(m_dark), 8));
        x += 2;
        for (qsizetype i = 0; i < modes.size(); ++i) {
            const QString title =
                modes[i].isEmpty() ? modes[i] : modes[i].left(1).toUpper() + modes[i].mid(1);
            const QRectF seg(x, 2, widths[i], segHeight);
            if (i == 0) {
                SceneItem back =
                    box(QStringLiteral("mock.mode.%1").arg(i), seg, Tokens::cardBackground(m_dark), 6);
                back.shadow = SceneItem::Shadow{QColor(0, 0, 0, 31), 1, {0, 1}};
                b.add(back);
            } else {
                b.add(box(QStringLiteral("mock.mode.%1").arg(i), seg, QColor(), 6));
            }
            b.add(text(QStringLiteral("mock.mode.%1.title").arg(i), title, font, i == 0 ? ink() : secondary(),
                       seg.left(), seg.top() + 3, seg.width(), 1));
            x += widths[i] + 2;
        }
        const ConfigValue* itemsValue = step.find(QStringLiteral("dockItems"));
        const QStringList items = itemsValue ? itemsValue->stringList().mid(0, 12) : QStringList();
        const qreal stripWidth = 20 + items.size() * 30 + qMax<qsizetype>(0, items.size() - 1) * 6;
        const qreal top = segHeight + 4 + 10;
        const QRectF strip((width - stripWidth) / 2, top, stripWidth, 46);
        b.add(box(QStringLiteral("mock.dock"), strip, Tokens::withOpacity(ink(), 0.06 / 0.85), 12));
        static const char* const colors[] = {"#4285F4", "#611F69", "#0B5CFF", "#FF9500", "#34C759",
                                             "#AF52DE", "#FF2D55", "#30B0C7", "#5856D6", "#8E8E93"};
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString& item = items[i];
            const bool folder =
                !item.contains(u'.') || (item.startsWith(u'/') && !item.endsWith(QLatin1String(".app")));
            const QRectF square(strip.left() + 10 + i * 36, top + 8, 30, 30);
            SceneItem sq =
                box(QStringLiteral("mock.dock.%1").arg(i), square,
                    folder ? QColor(0x7f, 0xb3, 0xff) : QColor(QString::fromLatin1(colors[i % 10])),
                    folder ? 6 : 8);
            sq.tooltip = item;
            b.add(sq);
            const QString name = ChecklistScene::dockItemName(item);
            const QFont letter = Tokens::system(13, QFont::Bold);
            SceneItem t = text(QStringLiteral("mock.dock.%1.letter").arg(i), name.left(1).toUpper(), letter,
                               Qt::white, square.left(), 0, 30, 1);
            t.rect.moveTop(square.center().y() - t.rect.height() / 2);
            b.add(t);
        }
        b.height = top + 46;
        return b;
    }

    Block wallpaperMock(qreal width, const QColor& accent) const {
        Block b;
        const qreal w = qMin<qreal>(360, width), x0 = (width - w) / 2;
        const qreal column = (w - 16) / 3;
        static const std::pair<const char*, const char*> swatches[] = {
            {"#4a6fa5", "#c7d3e8"}, {"#2c3e50", "#8e9eab"}, {"#f7971e", "#ffd200"},
            {"#11998e", "#38ef7d"}, {"#8e2de2", "#4a00e0"}, {"#ee9ca7", "#ffdde1"}};
        for (int i = 0; i < 6; ++i) {
            const QRectF r(x0 + (i % 3) * (column + 8), (i / 3) * (58 + 8), column, 58);
            SceneItem s = box(QStringLiteral("mock.wallpaper.%1").arg(i), r, QColor(), 8);
            s.gradient = SceneItem::Gradient{{0, 0},
                                             {1, 1},
                                             {{0, QColor(QString::fromLatin1(swatches[i].first))},
                                              {1, QColor(QString::fromLatin1(swatches[i].second))}}};
            b.add(s);
            if (i == 0)
                b.add(border(QStringLiteral("mock.wallpaper.0.border"), r, accent, 8, 2));
        }
        b.height = 2 * 58 + 8;
        return b;
    }

    // The sidebar's items at the origin, 200 wide; returns its natural height.
    Block sidebar(const QColor& accent, std::optional<int> shown) const {
        Block b;
        const ConfigDict& config = m_in.config;
        const qreal inner = sidebarWidth - 28;
        qreal y = 14;
        const ConfigValue* iconValue = config.find(QStringLiteral("icon"));
        SceneItem header = icon(QStringLiteral("sidebar.icon"), QRectF(14, y, 44, 44),
                                sourceOf(iconValue, QStringLiteral("name:Checklist")), accent);
        b.add(header);
        y += 44 + 4;
        const std::optional<QString> title = textOf(config, "title");
        SceneItem t = text(QStringLiteral("sidebar.title"), title.value_or(QStringLiteral("Setup Checklist")),
                           Tokens::system(13, QFont::Bold), ink(), 14, y, inner, 0, Qt::AlignLeft);
        b.add(t);
        y += t.rect.height() + 4;
        const std::optional<QString> message = textOf(config, "message");
        SceneItem m = text(QStringLiteral("sidebar.message"),
                           message ? ChecklistScene::stripMarkers(*message)
                                   : QStringLiteral("Start here to set up your Mac."),
                           Tokens::system(11), secondary(), 14, y, inner, 3, Qt::AlignLeft);
        b.add(m);
        y += m.rect.height() + 10 + 4 + 4;
        auto eyebrow = [&](const QString& role, const QString& label) {
            SceneItem e =
                text(role, label.toUpper(), Tokens::eyebrow(), secondary(), 14, y, inner, 1, Qt::AlignLeft);
            e.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
            b.add(e);
            y += e.rect.height();
        };
        eyebrow(QStringLiteral("sidebar.suggested"), QStringLiteral("Suggested"));
        const qsizetype n = m_in.steps.size();
        QList<int> done, open;
        for (int i = 0; i < n; ++i)
            (m_in.doneSteps.contains(i) ? done : open).append(i);
        auto row = [&](int i, bool isDone) {
            y += 4;
            const ConfigDict& step = m_in.steps[i];
            const QString role = QStringLiteral("sidebar.row.%1").arg(i);
            const QFont font = Tokens::system(11);
            const qreal h = qMax<qreal>(16, SceneText::lineHeight(font)) + 8;
            SceneItem back = box(role, QRectF(14, y, inner, h),
                                 shown == i ? Tokens::withOpacity(accent, 0.13) : QColor(Qt::transparent), 6);
            b.add(back);
            const ConfigValue* stepIcon = step.find(QStringLiteral("icon"));
            b.add(icon(role + QStringLiteral(".icon"), QRectF(20, y + (h - 16) / 2, 16, 16),
                       sourceOf(stepIcon, ChecklistScene::kindSymbol(ChecklistScene::kindOf(step))),
                       ChecklistScene::stepTint(step, m_in.config)));
            const std::optional<QString> stepTitle = textOf(step, "title");
            const QFont checkFont = Tokens::system(11, QFont::Bold);
            const qreal checkWidth = isDone ? SceneText::idealWidth(QStringLiteral("✓"), checkFont) : 0;
            SceneItem label =
                text(role + QStringLiteral(".title"),
                     stepTitle.value_or(ChecklistScene::kindTitle(ChecklistScene::kindOf(step))), font, ink(),
                     43, y, inner - 35 - checkWidth - (isDone ? 7 : 0), 1, Qt::AlignLeft);
            label.rect.moveTop(y + (h - SceneText::lineHeight(font)) / 2);
            b.add(label);
            if (isDone) {
                SceneItem check =
                    text(role + QStringLiteral(".check"), QStringLiteral("✓"), checkFont, Tokens::success(),
                         14 + inner - 6 - checkWidth, y, checkWidth, 1, Qt::AlignRight);
                check.rect.moveTop(y + (h - SceneText::lineHeight(checkFont)) / 2);
                b.add(check);
            }
            y += h;
        };
        for (int i : open)
            row(i, false);
        if (!done.isEmpty()) {
            y += 4 + 8;
            eyebrow(QStringLiteral("sidebar.completed"), QStringLiteral("Completed"));
            for (int i : done)
                row(i, true);
        }
        b.height = y + 14;
        return b;
    }

private:
    const Input& m_in;
    bool m_dark;
};

} // namespace

namespace ChecklistScene {

StepKind kindOf(const ConfigDict& step) {
    return detectStepKind(step).value_or(StepKind::message);
}

QString kindTitle(StepKind kind) {
    return SetupChecklistSpec::stepKindTitles().value(allStepKinds().indexOf(kind));
}

QString kindSymbol(StepKind kind) {
    return StepLibrary::defaultStepIcon(kind);
}

QColor accent(const ConfigDict& config) {
    return colorFromHex(
               NamedColors::resolve(config.value(QStringLiteral("accentColor")), QStringLiteral("#007AFF")))
        .value_or(Tokens::accent(false));
}

QColor stepTint(const ConfigDict& step, const ConfigDict& config) {
    const QString fallback =
        NamedColors::resolve(config.value(QStringLiteral("accentColor")), QStringLiteral("#007AFF"));
    return colorFromHex(NamedColors::resolve(step.value(QStringLiteral("iconColor")), fallback))
        .value_or(accent(config));
}

QString stripMarkers(QString text) {
    for (const char* marker : {"**", "__", "_", "*"})
        text.remove(QLatin1String(marker));
    return text;
}

std::optional<int> shownIndex(const Input& in) {
    if (in.steps.isEmpty())
        return std::nullopt;
    const int chosen = in.selectedStep ? *in.selectedStep : in.previewStep ? *in.previewStep : in.currentStep;
    return qBound(0, chosen, int(in.steps.size()) - 1);
}

QString windowPosition(const std::optional<ConfigDict>& step) {
    if (step)
        if (const ConfigValue* v = step->find(QStringLiteral("windowPosition")); v && v->isString())
            return v->string();
    return QStringLiteral("center");
}

bool showSidebar(const std::optional<ConfigDict>& step) {
    if (step)
        if (const ConfigValue* v = step->find(QStringLiteral("showSidebar")); v && v->asBool())
            return *v->asBool();
    return windowPosition(step) == QLatin1String("center");
}

bool isDone(const Input& in) {
    const std::optional<int> shown = shownIndex(in);
    if (shown && in.doneSteps.contains(*shown))
        return true;
    return !shown || kindOf(in.steps[*shown]) == StepKind::message;
}

QString caption(const Input& in) {
    if (in.allStepsDone) {
        QString then = textOf(in.config, "openWhenFinished").value_or(QString());
        if (then.isEmpty())
            then = QStringLiteral("nothing");
        return QStringLiteral("All steps completed — Done quits and opens ") + then;
    }
    const std::optional<int> shown = shownIndex(in);
    const QString position =
        windowPosition(shown ? std::optional<ConfigDict>(in.steps[*shown]) : std::nullopt);
    return QStringLiteral("Live preview — approximation of the Setup Checklist window") +
           (position == QLatin1String("focus") ? QStringLiteral(" in focus mode") : QString());
}

QString buttonLabel(const ConfigDict& step) {
    const QString own = nonEmpty(step, "buttonLabel");
    if (!own.isEmpty())
        return own;
    if (kindOf(step) == StepKind::agreement)
        return QStringLiteral("I agree");
    const QString item = nonEmpty(step, "item");
    QString name = lastPathPart(item);
    if (name.endsWith(QLatin1String(".app")))
        name.chop(4);
    if (name.isEmpty())
        name = BundleCatalog::name(item);
    return QStringLiteral("Open ") + name + QStringLiteral("…");
}

QStringList dockModes(const ConfigDict& step) {
    const ConfigValue* action = step.find(QStringLiteral("dockAction"));
    QStringList list = action ? action->stringList() : QStringList();
    if (list.isEmpty())
        list = {QStringLiteral("add")};
    const ConfigValue* keep = step.find(QStringLiteral("mayKeepCurrent"));
    if (keep && keep->asBool() && *keep->asBool() && !list.contains(QLatin1String("keep")))
        list.append(QStringLiteral("keep"));
    QStringList out;
    static const QStringList known = {QStringLiteral("keep"), QStringLiteral("add"),
                                      QStringLiteral("replace")};
    for (const QString& k : known)
        if (list.contains(k))
            out.append(k);
    for (const QString& entry : list)
        if (!known.contains(entry))
            out.append(entry);
    return out;
}

QString dockItemName(const QString& item) {
    if (item.contains(u'/')) {
        QString name = lastPathPart(item);
        if (name.isEmpty())
            name = item;
        if (name.endsWith(QLatin1String(".app")))
            name.chop(4);
        return name;
    }
    if (item.contains(u':'))
        return item.split(u':', Qt::SkipEmptyParts).value(0);
    if (item.contains(u'.'))
        return BundleCatalog::name(item);
    return item;
}

namespace {

// What the window shows for the step on screen, decided once.
struct Frame {
    QColor accent;
    std::optional<int> shown;
    std::optional<ConfigDict> step;
    QString position;
    bool sidebar = false;
    bool done = false;
    qreal windowWidth = 560;
};

constexpr qreal columnWidth = 560;
constexpr qreal inner = columnWidth - 44;

// The footer's row: the identifier and the Continue pill.
struct FooterMetrics {
    QFont pillFont = Tokens::system(13, QFont::DemiBold);
    qreal pillHeight = SceneText::lineHeight(pillFont) + 12;
    qreal height = qMax(pillHeight, SceneText::lineHeight(Tokens::mono()));
};

Frame frameFor(const Input& in) {
    Frame f;
    f.accent = accent(in.config);
    f.shown = shownIndex(in);
    f.step = f.shown ? std::optional<ConfigDict>(in.steps[*f.shown]) : std::nullopt;
    f.position = windowPosition(f.step);
    f.sidebar = showSidebar(f.step);
    f.done = isDone(in);
    f.windowWidth = f.sidebar ? 760 : 560;
    return f;
}

// A picture or a movie's place over its file name as the caption.
qreal addMediaCaption(Block& column, const Input& in, const QString& caption, qreal y) {
    column.add(Builder::text(QStringLiteral("hero.caption"), caption, Tokens::system(10),
                             Tokens::tertiaryText(in.dark), 0, y + 116, columnWidth, 1));
    return y + 116 + SceneText::lineHeight(Tokens::system(10));
}

qreal addImageHero(Block& column, const Builder& b, const Input& in, const QString& image, qreal y) {
    const QRectF frame(columnWidth / 2 - 100, y, 200, 112);
    QPainterPath clip;
    clip.addRoundedRect(frame, 10, 10);
    const QImage picture = image.startsWith(u'/') ? ImageFileCache::load(image) : QImage();
    if (!picture.isNull()) {
        SceneItem hero;
        hero.kind = SceneItem::Kind::image;
        hero.role = QStringLiteral("hero");
        hero.rect = frame;
        hero.image = picture;
        hero.aspect = Qt::KeepAspectRatioByExpanding;
        hero.clip = clip;
        column.add(hero);
    } else {
        column.add(
            Builder::box(QStringLiteral("hero"), frame, Tokens::withOpacity(b.ink(), 0.08 / 0.85), 10));
        SceneItem label = Builder::text(QStringLiteral("hero.placeholder"), QStringLiteral("image"),
                                        Tokens::help(), b.secondary(), frame.left(), 0, frame.width(), 1);
        label.rect.moveTop(frame.center().y() - label.rect.height() / 2);
        column.add(label);
    }
    return addMediaCaption(column, in, image, y);
}

qreal addMovieHero(Block& column, const Input& in, const QString& movie, qreal y) {
    const QRectF frame(columnWidth / 2 - 100, y, 200, 112);
    column.add(Builder::box(QStringLiteral("hero"), frame, QColor(0x1d, 0x1d, 0x1f), 10));
    SceneItem play;
    play.kind = SceneItem::Kind::symbol;
    play.role = QStringLiteral("hero.play");
    play.symbol = QStringLiteral("play.fill");
    play.color = Qt::white;
    play.rect = QRectF(frame.center() - QPointF(11, 11), QSizeF(22, 22));
    column.add(play);
    return addMediaCaption(column, in, movie, y);
}

// The column's top: the checklist's icon with no step, else the step's picture,
// movie or icon. Returns where the column continues.
qreal addHero(Block& column, const Builder& b, const Input& in, const Frame& f, qreal y) {
    if (!f.step) {
        column.add(Builder::icon(QStringLiteral("hero"), QRectF(columnWidth / 2 - 42, y + 8, 84, 84),
                                 QStringLiteral("name:Checklist"), f.accent));
        return y + 100;
    }
    const ConfigDict& step = *f.step;
    if (const QString image = nonEmpty(step, "image"); !image.isEmpty())
        return addImageHero(column, b, in, image, y);
    if (const QString movie = nonEmpty(step, "movie"); !movie.isEmpty())
        return addMovieHero(column, in, movie, y);
    const ConfigValue* iconValue = step.find(QStringLiteral("icon"));
    column.add(Builder::icon(QStringLiteral("hero"), QRectF(columnWidth / 2 - 42, y + 8, 84, 84),
                             sourceOf(iconValue, kindSymbol(kindOf(step))), stepTint(step, in.config)));
    return y + 100;
}

// The main column laid out from its top; its height is where the footer's row begins.
Block mainColumn(const Builder& b, const Input& in, const Frame& f) {
    Block column;
    qreal y = addHero(column, b, in, f, 14);
    y += 8;
    const std::optional<ConfigDict>& step = f.step;
    const QString titleText =
        !step ? QStringLiteral("No steps yet") : textOf(*step, "title").value_or(kindTitle(kindOf(*step)));
    SceneItem title = Builder::text(QStringLiteral("title"), titleText, Tokens::system(19, QFont::Bold),
                                    b.ink(), 22, y, inner, 0);
    column.add(title);
    y += title.rect.height() + 8;
    const QString messageText = !step ? QStringLiteral("Add a step from the library on the left.")
                                      : stripMarkers(nonEmpty(*step, "message"));
    SceneItem message =
        Builder::text(QStringLiteral("message"), messageText, Tokens::system(12), b.secondary(),
                      22 + (inner - qMin<qreal>(420, inner)) / 2, y, qMin<qreal>(420, inner), 4);
    column.add(message);
    y += message.rect.height();
    if (step) {
        const Block mock = b.kindMock(*step, inner, f.accent, f.done);
        y += 8 + 6;
        for (SceneItem item : mock.items) {
            item.rect.translate(22, y);
            if (item.clip)
                item.clip->translate(22, y);
            column.add(item);
        }
        y += mock.height;
    }
    column.height = y + 8 + 8; // the flexible space's minimum, and the stack's spacing before the footer
    return column;
}

// Where the window stands on the stage as its position says.
qreal windowX(const Frame& f) {
    if (f.position == QLatin1String("left"))
        return 0;
    if (f.position == QLatin1String("right"))
        return stageWidth - f.windowWidth;
    return (stageWidth - f.windowWidth) / 2;
}

// Focus mode: the step's (or the checklist's) background, maybe blurred, behind the window.
void addBackdrop(Scene& scene, const Input& in, const Frame& f, const QRectF& window) {
    const QRectF backdrop = window.adjusted(-26, -26, 26, 26);
    const std::optional<ConfigDict>& step = f.step;
    const ConfigValue* own = step ? step->find(QStringLiteral("background")) : nullptr;
    const ConfigValue* top = in.config.find(QStringLiteral("background"));
    const std::optional<ConfigValue> source =
        own   ? *own
        : top ? *top
              : std::optional<ConfigValue>(ConfigValue(QStringLiteral("wallpaper")));
    bool blur = false;
    if (const ConfigValue* sb = step ? step->find(QStringLiteral("blur")) : nullptr; sb && sb->asBool())
        blur = *sb->asBool();
    else if (const ConfigValue* tb = in.config.find(QStringLiteral("blur")); tb && tb->asBool())
        blur = *tb->asBool();
    Scene back;
    SpecBackground::add(back, QStringLiteral("backdrop"), backdrop, source, QColor(0x42, 0x46, 0x5a));
    SceneItem layer = back.items.first();
    QPainterPath clip;
    clip.addRoundedRect(backdrop, 14, 14);
    layer.clip = clip;
    layer.blur = blur ? 10 : 0;
    scene.add(layer);
    scene.add(Builder::border(QStringLiteral("backdrop.border"), backdrop, QColor(0, 0, 0, 26), 14));
}

// The regular material with a hairline, three window buttons.
Block titleBar(const Builder& b, const Input& in, qreal windowWidth) {
    Block bar;
    SceneItem material = Builder::box(QStringLiteral("titlebar"), QRectF(0, 0, windowWidth, titleBarHeight),
                                      Tokens::regularMaterial(in.dark));
    bar.add(material);
    for (int i = 0; i < 3; ++i) {
        SceneItem dot = Builder::box(QStringLiteral("titlebar.button.%1").arg(i),
                                     QRectF(12 + i * 18, (titleBarHeight - 11) / 2, 11, 11),
                                     Tokens::withOpacity(b.ink(), 0.18 / 0.85));
        dot.shape = SceneItem::Shape::ellipse;
        bar.add(dot);
    }
    bar.add(Builder::box(QStringLiteral("titlebar.edge"), QRectF(0, titleBarHeight - 0.5, windowWidth, 0.5),
                         Tokens::cardBorder(in.dark)));
    return bar;
}

// At the column's bottom: the step's identifier (and position) and the Continue pill.
Block footerRow(const Input& in, const Frame& f, const FooterMetrics& m, qreal windowHeight) {
    const qreal footerTop = windowHeight - titleBarHeight - 12 - m.height;
    Block footer;
    QString identifier = f.step ? textOf(*f.step, "identifier").value_or(QString()) : QString();
    if (f.position != QLatin1String("center"))
        identifier += QStringLiteral(" · ") + f.position;
    const qreal pillWidth = SceneText::idealWidth(QStringLiteral("Continue"), m.pillFont) + 36;
    SceneItem id =
        Builder::text(QStringLiteral("footer.identifier"), identifier, Tokens::mono(),
                      Tokens::tertiaryText(in.dark), 22, footerTop, inner - pillWidth - 8, 1, Qt::AlignLeft);
    id.rect.moveTop(footerTop + (m.height - SceneText::lineHeight(Tokens::mono())) / 2);
    footer.add(id);
    const QRectF pill(columnWidth - 22 - pillWidth, footerTop + (m.height - m.pillHeight) / 2, pillWidth,
                      m.pillHeight);
    footer.add(
        Builder::box(QStringLiteral("continue"), pill, f.done ? f.accent : QColor(0xd2, 0xd2, 0xd7), 7));
    footer.add(Builder::text(QStringLiteral("continue.label"), QStringLiteral("Continue"), m.pillFont,
                             Qt::white, pill.left(), pill.top() + 6, pill.width(), 1));
    return footer;
}

// Adds a block's items at `at`, clipped to the window.
void place(Scene& scene, const Block& block, QPointF at, const QPainterPath& windowClip) {
    for (SceneItem item : block.items) {
        item.rect.translate(at);
        if (item.clip)
            item.clip->translate(at);
        item.clip = item.clip ? item.clip->intersected(windowClip) : windowClip;
        scene.add(std::move(item));
    }
}

} // namespace

Scene build(const Input& in) {
    Builder b(in);
    Scene scene;
    const Frame f = frameFor(in);
    const bool focus = f.position == QLatin1String("focus");

    const Block column = mainColumn(b, in, f);
    const FooterMetrics footer;
    const qreal naturalColumn = column.height + footer.height + 12;
    Block side;
    if (f.sidebar)
        side = b.sidebar(f.accent, f.shown);
    const qreal windowHeight =
        qMax<qreal>(400, titleBarHeight + qMax(naturalColumn, f.sidebar ? side.height : 0));

    // The stage: the window placed as its position says, with the backdrop in focus mode.
    const qreal pad = focus ? 26 : 0;
    const QRectF window(windowX(f), pad, f.windowWidth, windowHeight);
    scene.size = QSizeF(stageWidth, windowHeight + 2 * pad);
    if (focus)
        addBackdrop(scene, in, f, window);
    QPainterPath windowClip;
    windowClip.addRoundedRect(window, 12, 12);
    SceneItem frame = Builder::box(QStringLiteral("window"), window, Tokens::panelBackground(in.dark), 12);
    frame.shadow = SceneItem::Shadow{QColor(0, 0, 0, 71), 25, {0, 18}};
    frame.tooltip = QStringLiteral("checklistPreview.window");
    scene.add(frame);
    place(scene, titleBar(b, in, f.windowWidth), window.topLeft(), windowClip);
    if (f.sidebar) {
        Block sideBack;
        sideBack.add(Builder::box(QStringLiteral("sidebar"),
                                  QRectF(0, 0, sidebarWidth, windowHeight - titleBarHeight),
                                  Tokens::withOpacity(b.ink(), 0.03 / 0.85)));
        place(scene, sideBack, window.topLeft() + QPointF(0, titleBarHeight), windowClip);
        place(scene, side, window.topLeft() + QPointF(0, titleBarHeight), windowClip);
    }
    const QPointF columnOrigin = window.topLeft() + QPointF(f.sidebar ? sidebarWidth : 0, titleBarHeight);
    place(scene, column, columnOrigin, windowClip);
    place(scene, footerRow(in, f, footer, windowHeight), columnOrigin, windowClip);
    scene.add(Builder::border(QStringLiteral("window.border"), window, QColor(0, 0, 0, 20), 12));
    return scene;
}

} // namespace ChecklistScene
