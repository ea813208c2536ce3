#include "ToolRail.h"

#include "PanelSurface.h"

#include "look/ElidedLabel.h"
#include "look/LayoutItems.h"
#include "look/LookButton.h"
#include "look/PlainScrollArea.h"
#include "look/SelectionFill.h"
#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeySequence>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// One entry: a symbol over a short label, 56 points wide, with the tint at
// 16 % behind it while selected.
class RailButton : public QAbstractButton {
public:
    RailButton(const QString& symbol, const QString& label, bool tinted, bool selected, QWidget* parent)
        : QAbstractButton(parent), m_tinted(tinted), m_selected(selected) {
        setFixedWidth(56);
        setCursor(Qt::PointingHandCursor);
        setCheckable(false);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 6, 0, 6);
        column->setSpacing(2);
        auto* icon = new SymbolView(
            symbol, 18, [tinted](bool dark) { return tinted ? Tokens::toolIcon(dark) : Tokens::ink(dark); },
            this);
        icon->setFixedHeight(22);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto* text = new ElidedLabel(label, Tokens::system(9), ToneLabel::secondary(), Qt::ElideRight, this);
        text->setObjectName(QStringLiteral("rail.label"));
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return {56, layout()->sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_selected)
            return;
        const bool dark = Tokens::isDark(palette());
        paintSelectionFill(*this, 10,
                           Tokens::withOpacity(m_tinted ? Tokens::toolIcon(dark) : Tokens::ink(dark), 0.16));
    }

private:
    bool m_tinted;
    bool m_selected;
};

class RailSeparator : public QWidget {
public:
    explicit RailSeparator(QWidget* parent) : QWidget(parent) { setFixedSize(32, 13); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRectF(0, 6, 32, 0.5), Tokens::quaternaryText(Tokens::isDark(palette())));
    }
};

} // namespace

ToolRail::ToolRail(Tool current, const QList<Tool>& favorites, const QList<Tool>& recents, QWidget* parent)
    : QWidget(parent), m_current(current) {
    setObjectName(QStringLiteral("rail"));
    setFixedWidth(railWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(4);

    auto* scroll = plainScrollArea(this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget;
    m_entries = new QVBoxLayout(m_list);
    m_entries->setContentsMargins(0, 10, 0, 10);
    m_entries->setSpacing(4);
    m_entries->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    scroll->setWidget(m_list);
    m_list->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto* search = new LookButton(QString(), LookButton::Style::plain, LookButton::Size::regular, this);
    search->setObjectName(QStringLiteral("rail.search"));
    search->setSymbol(QStringLiteral("magnifyingglass"));
    search->setFixedSize(36, 36);
    search->setToolTip(QStringLiteral("Search tools (") +
                       QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText) +
                       QLatin1Char(')'));
    search->setAccessibleName(QStringLiteral("Search tools"));
    search->setTint(Tokens::secondaryText(Tokens::isDark(palette())));
    connect(search, &QPushButton::clicked, this, &ToolRail::searchRequested);
    column->addWidget(search, 0, Qt::AlignHCenter);

    setEntries(current, favorites, recents);
}

QWidget* ToolRail::entry(const QString& symbol, const QString& label, bool tinted, bool selected,
                         const QString& id, const QString& help) {
    auto* button = new RailButton(symbol, label, tinted, selected, m_list);
    button->setObjectName(id);
    button->setToolTip(help);
    button->setAccessibleName(help);
    m_entries->addWidget(button, 0, Qt::AlignHCenter);
    return button;
}

void ToolRail::addCaption(const QString& text) {
    auto* caption = new ToneLabel(text, Tokens::system(9, QFont::DemiBold), ToneLabel::tertiary(), m_list);
    QFont font = caption->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    caption->setFont(font);
    m_entries->addWidget(caption, 0, Qt::AlignHCenter);
}

void ToolRail::addDivider() {
    m_entries->addWidget(new RailSeparator(m_list), 0, Qt::AlignHCenter);
}

void ToolRail::setEntries(Tool current, const QList<Tool>& favorites, const QList<Tool>& recents) {
    m_current = current;
    LayoutItems::destroy(m_entries);
    auto* all = entry(QStringLiteral("square.grid.2x2"), QStringLiteral("All tools"), false, false,
                      QStringLiteral("rail.allTools"), QStringLiteral("All tools"));
    connect(static_cast<QAbstractButton*>(all), &QAbstractButton::clicked, this, &ToolRail::galleryRequested);
    const auto addTool = [this](Tool tool) {
        auto* button =
            static_cast<QAbstractButton*>(entry(tool.symbol(), tool.shortLabel(), true, tool == m_current,
                                                QStringLiteral("rail.") + tool.rawValue(), tool.title()));
        connect(button, &QAbstractButton::clicked, this, [this, tool] { emit openRequested(tool); });
    };
    addDivider();
    addCaption(QStringLiteral("PINNED"));
    for (Tool tool : favorites)
        addTool(tool);
    if (!recents.isEmpty()) {
        addDivider();
        addCaption(QStringLiteral("RECENT"));
        for (Tool tool : recents)
            addTool(tool);
    }
}

void ToolRail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PanelSurface::paint(p, QRectF(rect()), Tokens::isDark(palette()), Qt::RightEdge);
}

void ToolRail::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        if (auto* search = findChild<LookButton*>(QStringLiteral("rail.search")))
            search->setTint(Tokens::secondaryText(Tokens::isDark(palette())));
}
