#include "ItemRow.h"

#include "editor/preview/IconSourceView.h"
#include "look/ElidedLabel.h"
#include "look/KindBadge.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/NamedColors.h"
#include "services/IconDropUpload.h"

#include <QDragEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A frameless symbol button; `hoverTint` (when set) colours the symbol under the pointer.
class SymbolButton : public QPushButton {
public:
    SymbolButton(const QString& symbol, int glyph, QSize box, QWidget* parent)
        : QPushButton(parent), m_symbol(symbol), m_glyph(glyph) {
        setFixedSize(box);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }
    std::optional<QColor> hoverTint;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const bool dark = Tokens::isDark(palette());
        QColor ink = Tokens::tertiaryText(dark);
        if (hoverTint && underMouse() && isEnabled())
            ink = *hoverTint;
        if (!isEnabled())
            ink = Tokens::withOpacity(ink, 0.35);
        const QPixmap pix = Symbols::pixmap(m_symbol, m_glyph, ink, devicePixelRatioF());
        p.drawPixmap(QRectF((width() - m_glyph) / 2.0, (height() - m_glyph) / 2.0, m_glyph, m_glyph), pix,
                     pix.rect());
    }
    bool event(QEvent* e) override {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave)
            update();
        return QPushButton::event(e);
    }

private:
    QString m_symbol;
    int m_glyph;
};

} // namespace

ItemRow::ItemRow(Data data, QWidget* parent) : QFrame(parent), m_data(std::move(data)) {
    setObjectName(QStringLiteral("itemRow"));
    m_line = new QHBoxLayout(this);
    m_line->setContentsMargins(8, 7, 8, 7);
    m_line->setSpacing(8);

    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    auto* up = new SymbolButton(QStringLiteral("chevron.up"), 9, {16, 13}, this);
    auto* down = new SymbolButton(QStringLiteral("chevron.down"), 9, {16, 13}, this);
    up->setObjectName(QStringLiteral("itemRow.arrow.chevron.up"));
    down->setObjectName(QStringLiteral("itemRow.arrow.chevron.down"));
    up->setToolTip(QStringLiteral("Move up"));
    down->setToolTip(QStringLiteral("Move down"));
    m_up = up;
    m_down = down;
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    m_line->addLayout(arrows);

    m_icon = new IconSourceView(std::nullopt, 30, std::nullopt, std::nullopt, false, this);
    m_icon->setObjectName(QStringLiteral("itemRow.icon"));
    m_line->addWidget(m_icon);

    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    m_title =
        new ElidedLabel({}, Tokens::system(13, QFont::Bold), ToneLabel::primary(), Qt::ElideRight, this);
    m_title->setObjectName(QStringLiteral("itemRow.title"));
    m_subtitle = new ElidedLabel({}, Tokens::rowSubtitle(), ToneLabel::secondary(), Qt::ElideMiddle, this);
    m_subtitle->setObjectName(QStringLiteral("itemRow.subtitle"));
    for (ElidedLabel* line : {m_title, m_subtitle})
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_warning = new ToneLabel(QStringLiteral("⚠ Jamf Pro only"), Tokens::system(10, QFont::DemiBold),
                              ToneLabel::fixed(Tokens::error()), this);
    m_warning->setObjectName(QStringLiteral("itemRow.proOnly"));
    text->addWidget(m_title);
    text->addWidget(m_subtitle);
    text->addWidget(m_warning);
    m_line->addLayout(text, 1);

    auto* remove = new SymbolButton(QStringLiteral("xmark"), 10, {20, 20}, this);
    remove->hoverTint = Tokens::error();
    remove->setToolTip(QStringLiteral("Delete"));
    m_remove = remove;
    m_line->addWidget(m_remove);

    connect(m_up, &QPushButton::clicked, this, [this] {
        if (m_data.onMoveUp)
            m_data.onMoveUp();
    });
    connect(m_down, &QPushButton::clicked, this, [this] {
        if (m_data.onMoveDown)
            m_data.onMoveDown();
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (m_data.onRemove)
            m_data.onRemove();
    });
    setAcceptDrops(true);
    apply();
}

void ItemRow::setData(Data data) {
    m_data = std::move(data);
    apply();
}

void ItemRow::apply() {
    // The badge's colour tints the icon; the system accent stands in for a colour text that reads as none.
    m_icon->setSource(m_data.icon);
    m_icon->setFallback(m_data.fallbackIcon);
    m_icon->setAccent(colorFromHex(m_data.badgeColorHex));
    m_title->setFullText(m_data.title);
    m_subtitle->setFullText(m_data.subtitle);
    m_subtitle->setVisible(!m_data.subtitle.isEmpty());
    m_warning->setVisible(m_data.proOnlyWarning);
    m_up->setEnabled(bool(m_data.onMoveUp));
    m_down->setEnabled(bool(m_data.onMoveDown));
    m_up->setAccessibleName(QStringLiteral("Move up: ") + m_data.title);
    m_down->setAccessibleName(QStringLiteral("Move down: ") + m_data.title);
    m_remove->setObjectName(QStringLiteral("itemRow.remove.") + m_data.title);
    if (!m_badge || m_badge->text() != m_data.badgeText ||
        m_badge->tint() != KindBadge::tintFor(m_data.badgeColorHex)) {
        auto* badge = new KindBadge(m_data.badgeText, m_data.badgeColorHex, this);
        badge->setObjectName(QStringLiteral("itemRow.badge"));
        if (m_badge) {
            delete m_line->replaceWidget(m_badge, badge);
            delete m_badge;
        } else {
            m_line->insertWidget(m_line->count() - 1, badge);
        }
        m_badge = badge;
    }
    update();
}

QColor ItemRow::borderColor() const {
    const bool dark = Tokens::isDark(palette());
    if (m_dropTargeted)
        return Tokens::accent(dark);
    return m_data.isSelected ? Tokens::selectionBorder(dark) : Tokens::cardBorder(dark);
}

qreal ItemRow::borderWidth() const {
    return m_dropTargeted ? 2 : 1;
}

QColor ItemRow::fillColor() const {
    const bool dark = Tokens::isDark(palette());
    return m_data.isSelected ? Tokens::selectionFill(dark) : Tokens::cardBackground(dark);
}

void ItemRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = borderWidth();
    const QRectF box = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::cardBackground(Tokens::isDark(palette())));
    p.drawRoundedRect(box, 9, 9);
    p.setBrush(fillColor());
    p.setPen(QPen(borderColor(), w));
    p.drawRoundedRect(box, 9, 9);
}

void ItemRow::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_data.onSelect)
        m_data.onSelect();
}

std::optional<QString> ItemRow::imageFileAmong(const QList<QUrl>& urls) {
    for (const QUrl& url : urls)
        if (url.isLocalFile() && IconDropUpload::isImageFile(url.toLocalFile()))
            return url.toLocalFile();
    return std::nullopt;
}

void ItemRow::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls()) {
        event->ignore(); // a row being dragged: the list handles it
        return;
    }
    setDropTargeted(bool(m_data.onDropImage));
    if (m_data.onDropImage)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ItemRow::dragLeaveEvent(QDragLeaveEvent*) {
    setDropTargeted(false);
}

void ItemRow::dropEvent(QDropEvent* event) {
    setDropTargeted(false);
    const std::optional<QString> file =
        m_data.onDropImage ? imageFileAmong(event->mimeData()->urls()) : std::nullopt;
    if (!file) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_data.onDropImage(*file);
}

void ItemRow::setDropTargeted(bool on) {
    if (on == m_dropTargeted)
        return;
    m_dropTargeted = on;
    update();
}

void ItemRow::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        apply();
}
