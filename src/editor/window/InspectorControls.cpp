/*
 * Draws the inspector's controls by hand with fixed colours and keeps their text, colour and
 * selection in step with what is painted. Setters store the new state and then request a repaint,
 * plus a new layout where the size depends on the text; the paint handlers only read that state.
 * In a segment row, a click first moves the selection and then emits the signal, while a selection
 * set from code emits nothing.
 */
#include "InspectorControls.h"

#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor buttonText(0xc8, 0xc8, 0xce);
const QColor outline(0x4a, 0x4a, 0x55);

QFont buttonFont() {
    return Tokens::system(11, QFont::Medium);
}

// The half-unit inset centres the one-unit pen inside the edge: a 24 by 22 rectangle is stroked
// along 0.5 to 23.5 across, so the line covers 0 to 24 and the widget's bounds clip none of it.
void strokeRounded(QPainter& p, const QRectF& rect, qreal radius, const QColor& color) {
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

class SegmentButton : public QAbstractButton {
public:
    SegmentButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
        setText(title);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override {
        // Measured in the heavier weight that paintEvent uses for a checked segment, so selecting
        // one neither cuts off its title nor shifts its neighbours.
        QFont f = Tokens::system(11, QFont::DemiBold);
        const QFontMetrics m(f);
        return {m.horizontalAdvance(text()) + 18, m.height() + 6};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::accent(true));
            p.drawRoundedRect(QRectF(rect()), 5, 5);
        }
        p.setFont(Tokens::system(11, isChecked() ? QFont::DemiBold : QFont::Normal));
        p.setPen(isChecked() ? Tokens::onFill() : buttonText);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

InspectorDarkButton::InspectorDarkButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setTitle(title);
}

void InspectorDarkButton::setTitle(const QString& title) {
    // The name test matters for an empty title passed to the constructor: text() is already empty
    // then, and without the test the object name would never be set.
    if (title == text() && !objectName().isEmpty())
        return;
    setText(title);
    setObjectName(QStringLiteral("inspector.button.") + title);
    updateGeometry();
    update();
}

QSize InspectorDarkButton::sizeHint() const {
    const QFontMetrics m(buttonFont());
    return {m.horizontalAdvance(text()) + 16, m.height() + 8};
}

void InspectorDarkButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::onFill(0.08));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    strokeRounded(p, rect(), 6, outline);
    p.setFont(buttonFont());
    p.setPen(buttonText);
    p.drawText(rect(), Qt::AlignCenter, text());
}

InspectorFindButton::InspectorFindButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Find in XML"));
}

void InspectorFindButton::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    update();
}

void InspectorFindButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    strokeRounded(p, rect(), 6, outline);
    const QColor tint = m_active ? Tokens::accent(true) : buttonText;
    const int side = 12;
    const QPixmap glyph = Symbols::pixmap(QStringLiteral("magnifyingglass"), side, tint, devicePixelRatioF());
    // Centres the glyph; at the hinted 24 by 22 size it lands at x 6, y 5.
    p.drawPixmap(QRect((width() - side) / 2, (height() - side) / 2, side, side), glyph);
}

InspectorStatusPill::InspectorStatusPill(QWidget* parent)
    : Pill({}, Tokens::system(10, QFont::Bold), QSize(14, 6), parent) {
    setObjectName(QStringLiteral("inspector.status"));
    markAsState();
}

void InspectorStatusPill::setState(const QString& text, const QColor& color) {
    // m_color starts out invalid, so a first call with a valid colour gets past this test even if
    // the text matches.
    if (text == this->text() && color == m_color)
        return;
    m_color = color;
    setText(text);
    setAccessibleName(text);
    // Both functions hold their own copy of the colour, since they outlive the reference passed
    // in, and give the same result for either flag.
    setColors([color](bool) { return Tokens::withOpacity(color, 0.145); }, [color](bool) { return color; });
    updateGeometry();
}

InspectorSegments::InspectorSegments(const QList<Segment>& segments, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (int i = 0; i < segments.size(); ++i) {
        auto* button = new SegmentButton(segments[i].title, this);
        button->setObjectName(segments[i].objectName);
        button->setToolTip(segments[i].toolTip);
        // The selection moves before the signal, so a slot that reads current() sees the new
        // index. Clicking the segment already selected emits chosen again.
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            setCurrent(i);
            emit chosen(i);
        });
        row->addWidget(button);
        m_buttons.append(button);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// An index outside the row, such as -1, leaves every segment unchecked. Calling this from a chosen
// slot cannot loop, because setChecked does not emit clicked.
void InspectorSegments::setCurrent(int index) {
    m_current = index;
    // Re-assert every segment: a click toggles the clicked one, selected or not.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == index);
}

void InspectorSegments::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    strokeRounded(p, rect(), 7, outline);
}
