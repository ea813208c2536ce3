#include "ToolTile.h"

#include "StatusPill.h"
#include "TileSurface.h"

#include "look/ElidedLabel.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToolIcon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

constexpr int padding = 14;
constexpr int blurbLines = 3;

// Text that always takes the height of `lines` lines, wrapped to the width it
// is given and cut with an ellipsis after the last line.
class ClampedText : public QWidget {
public:
    ClampedText(const QString& text, const QFont& font, int lines, QWidget* parent)
        : QWidget(parent), m_text(text), m_lines(lines) {
        setFont(font);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(lines * QFontMetrics(font).lineSpacing());
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The lines as drawn at `width`; the last ends in an ellipsis when text is left over.
    QStringList shownLines(int width) const {
        QStringList lines;
        QTextLayout layout(m_text, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (int i = 0; i < m_lines; ++i) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            QString text = m_text.mid(line.textStart(), line.textLength());
            if (i == m_lines - 1 && line.textStart() + line.textLength() < m_text.size())
                text = QFontMetrics(font()).elidedText(m_text.mid(line.textStart()), Qt::ElideRight, width);
            lines.append(text.trimmed());
        }
        layout.endLayout();
        return lines;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Tokens::secondaryText(Tokens::isDark(palette())));
        p.setFont(font());
        const int spacing = QFontMetrics(font()).lineSpacing();
        int y = 0;
        for (const QString& line : shownLines(width())) {
            p.drawText(QRect(0, y, width(), spacing), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       line);
            y += spacing;
        }
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange)
            update();
        QWidget::changeEvent(event);
    }

private:
    QString m_text;
    int m_lines;
};

} // namespace

ToolTile::ToolTile(Tool tool, std::optional<ToolBadge> badge, bool favorite, QWidget* parent)
    : QAbstractButton(parent), m_tool(tool), m_favorite(favorite) {
    setObjectName(QStringLiteral("tile.") + tool.rawValue());
    setAccessibleName(tool.title());
    setToolTip(helpText(tool));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(8);

    m_topRow = new QHBoxLayout;
    m_topRow->setSpacing(6);
    auto* icon = new ToolIcon(tool.symbol(), 34, this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_topRow->addWidget(icon, 0, Qt::AlignTop);
    m_topRow->addStretch(1);
    column->addLayout(m_topRow);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    auto* title =
        new ElidedLabel(tool.title(), Tokens::rowTitle(), ToneLabel::primary(), Qt::ElideRight, this);
    title->setObjectName(QStringLiteral("tile.title"));
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    titleRow->addWidget(title, 0);
    m_star = new SymbolView(
        QStringLiteral("star.fill"), 11, [](bool) { return Tokens::warning(); }, this);
    m_star->setObjectName(QStringLiteral("tile.star"));
    titleRow->addWidget(m_star, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    column->addLayout(titleRow);

    auto* blurb = new ClampedText(tool.blurb(), Tokens::system(11), blurbLines, this);
    blurb->setObjectName(QStringLiteral("tile.blurb"));
    column->addWidget(blurb);

    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setFavorite(favorite);
    m_star->setVisible(favorite);
    setBadge(badge);
}

QString ToolTile::helpText(Tool tool) {
    return tool.blurb() + QStringLiteral("\n\nWhen to use it: ") + tool.whenToUse();
}

void ToolTile::setBadge(const std::optional<ToolBadge>& badge) {
    m_badge = badge;
    setAccessibleDescription(badge ? badge->text : QString());
    if (!badge) {
        delete m_pill;
        m_pill = nullptr;
        return;
    }
    if (m_pill) {
        m_pill->setBadge(*badge);
        return;
    }
    m_pill = new StatusPill(*badge, this);
    m_pill->setObjectName(QStringLiteral("tile.badge"));
    m_topRow->addWidget(m_pill, 0, Qt::AlignTop);
}

void ToolTile::setFavorite(bool favorite) {
    m_favorite = favorite;
    m_star->setVisible(favorite);
}

int ToolTile::heightForWidth(int) const {
    return layout()->sizeHint().height();
}

QSize ToolTile::sizeHint() const {
    return {240, layout()->sizeHint().height()};
}

QSize ToolTile::minimumSizeHint() const {
    return {120, layout()->sizeHint().height()};
}

void ToolTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    TileSurface::paint(p, QRectF(rect()), 14, m_hovering, Tokens::isDark(palette()));
}

void ToolTile::setHovering(bool hovering) {
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    TileSurface::setShadow(this, hovering);
    update();
}

void ToolTile::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void ToolTile::leaveEvent(QEvent* event) {
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void ToolTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QAbstractButton::changeEvent(event);
}
