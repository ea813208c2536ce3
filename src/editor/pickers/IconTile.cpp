#include "IconTile.h"

#include "RemoteImageView.h"

#include "look/CardShape.h"
#include "look/ProgressSpinner.h"
#include "look/Tokens.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {
constexpr int gap = 4;
constexpr qreal radius = 9;

QFont nameFont() {
    return Tokens::system(11);
}
} // namespace

IconTile::IconTile(QNetworkAccessManager* network, const QString& imageAddress, const QString& name,
                   QWidget* parent)
    : QAbstractButton(parent), m_address(imageAddress), m_name(name),
      m_image(new RemoteImageView(network, imageSide, 12, this)),
      m_busy(new ProgressSpinner(ProgressSpinner::Size::small, this)) {
    setCursor(Qt::PointingHandCursor);
    setFont(nameFont());
    m_busy->hide();
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconTile::setFailureSymbol(const QString& symbol) {
    m_image->setFailureSymbol(symbol);
}

void IconTile::reveal() {
    if (m_revealed)
        return;
    m_revealed = true;
    m_image->setAddress(m_address);
}

void IconTile::setBusy(bool busy) {
    m_busy->setVisible(busy);
    if (busy)
        m_busy->raise();
}

bool IconTile::isBusy() const {
    return !m_busy->isHidden();
}

QSize IconTile::sizeHint() const {
    const int lineHeight = QFontMetrics(nameFont()).height();
    return {minimumWidth, inset + imageSide + gap + 2 * lineHeight + inset};
}

QStringList IconTile::nameLines(int width) const {
    QTextLayout layout(m_name, nameFont());
    QList<std::pair<int, int>> spans; // start and length of each wrapped line
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        spans.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    QStringList lines;
    if (spans.isEmpty())
        return lines;
    lines.append(m_name.mid(spans[0].first, spans[0].second).trimmed());
    if (spans.size() == 2)
        lines.append(m_name.mid(spans[1].first, spans[1].second).trimmed());
    else if (spans.size() > 2) // the rest does not fit on the second line: cut it in the middle
        lines.append(QFontMetrics(nameFont())
                         .elidedText(m_name.mid(spans[1].first).trimmed(), Qt::ElideMiddle, width));
    return lines;
}

void IconTile::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    m_image->move((width() - imageSide) / 2, inset);
    const QSize spin = m_busy->sizeHint();
    m_busy->setGeometry(QRect(QPoint((width() - spin.width()) / 2, (height() - spin.height()) / 2), spin));
}

void IconTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = Tokens::isDark(palette());
    paintCardShape(p, rect(), radius, isDown() ? Tokens::selectionFill(dark) : Tokens::cardBackground(dark),
                   Tokens::cardBorder(dark));

    p.setPen(Tokens::ink(dark));
    p.setFont(nameFont());
    const QFontMetrics fm(nameFont());
    int y = inset + imageSide + gap;
    for (const QString& line : nameLines(width() - 2 * inset)) {
        p.drawText(QRect(inset, y, width() - 2 * inset, fm.height()), Qt::AlignHCenter | Qt::AlignTop, line);
        y += fm.height();
    }
}

void IconTile::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}
