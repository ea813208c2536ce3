#include "ToolkitToolbar.h"

#include "look/ImageView.h"
#include "look/Symbols.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPainter>

namespace {
// "⌘K" on a Mac, "Ctrl+K" elsewhere: the keys the user actually presses.
QString searchKeys() {
    return QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText);
}
} // namespace

// The search field: a 260 × 26 button that looks like a field.
class ToolkitToolbar::SearchField : public QAbstractButton {
public:
    explicit SearchField(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("toolbar.search"));
        setToolTip(QStringLiteral("Jump to any tool (") + searchKeys() + QLatin1Char(')'));
        setAccessibleName(QStringLiteral("Search tools"));
        setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        setFixedSize(260, 26);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Tokens::isDark(palette());
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(Tokens::fieldBorder(dark), 0.5));
        p.setBrush(Tokens::withOpacity(Tokens::ink(dark), isDown() ? 0.10 : 0.05));
        p.drawRoundedRect(r, 7, 7);
        const QColor secondary = Tokens::secondaryText(dark);
        p.drawPixmap(QPointF(10, 6),
                     Symbols::pixmap(QStringLiteral("magnifyingglass"), 14, secondary, devicePixelRatioF()));
        p.setPen(secondary);
        p.setFont(Tokens::system(13));
        p.drawText(QRectF(30, 0, width() - 70, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Search tools"));
        p.setPen(Tokens::tertiaryText(dark));
        p.setFont(Tokens::system(11));
        p.drawText(QRectF(0, 0, width() - 10, height()), Qt::AlignVCenter | Qt::AlignRight, searchKeys());
    }
};

// The scratchpad button: the note symbol, "Scratchpad", and the count of kept
// outputs on an accent capsule while there are any.
class ToolkitToolbar::ScratchButton : public QAbstractButton {
public:
    explicit ScratchButton(QWidget* parent) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("toolbar.scratchpad"));
        setToolTip(QStringLiteral("Notes and saved outputs for the ticket you're working on."));
        setAccessibleName(QStringLiteral("Scratchpad"));
        setFont(Tokens::system(12, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void setCount(int count) {
        m_count = count;
        setAccessibleDescription(count > 0 ? QString::number(count) : QString());
        updateGeometry();
        update();
    }

    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        int w = 10 + 14 + 6 + fm.horizontalAdvance(QStringLiteral("Scratchpad")) + 10;
        if (m_count > 0)
            w += 6 + capsuleWidth();
        return {w, 26};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Tokens::isDark(palette());
        if (isDown() || underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::withOpacity(Tokens::ink(dark), isDown() ? 0.10 : 0.05));
            p.drawRoundedRect(QRectF(rect()), 7, 7);
        }
        qreal x = 10;
        p.drawPixmap(QPointF(x, 6), Symbols::pixmap(QStringLiteral("note.text"), 14, Tokens::accent(dark),
                                                    devicePixelRatioF()));
        x += 14 + 6;
        p.setPen(Tokens::ink(dark));
        p.setFont(font());
        const QString text = QStringLiteral("Scratchpad");
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
        x += QFontMetrics(font()).horizontalAdvance(text) + 6;
        if (m_count > 0) {
            const QRectF capsule(x, (height() - 16) / 2.0, capsuleWidth(), 16);
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::accent(dark));
            p.drawRoundedRect(capsule, 8, 8);
            p.setPen(Tokens::onFill());
            p.setFont(Tokens::system(10, QFont::DemiBold));
            p.drawText(capsule, Qt::AlignCenter, QString::number(m_count));
        }
    }
    void enterEvent(QEnterEvent* event) override {
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        update();
        QAbstractButton::leaveEvent(event);
    }

private:
    int capsuleWidth() const {
        return std::max(
            16,
            QFontMetrics(Tokens::system(10, QFont::DemiBold)).horizontalAdvance(QString::number(m_count)) +
                10);
    }

    int m_count = 0;
};

ToolkitToolbar::ToolkitToolbar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tools.toolbar"));
    setFixedHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    row->addSpacing(4);
    auto* title = new ToneLabel(QStringLiteral("Tessellon"), Tokens::system(15, QFont::DemiBold),
                                ToneLabel::primary(), this);
    title->setObjectName(QStringLiteral("toolbar.title"));
    row->addWidget(title);
    m_logo = new ImageView(QStringLiteral(":/images/BrisvaleLogo.svg"), 22, this);
    m_logo->setObjectName(QStringLiteral("toolbar.logo"));
    m_logo->setToolTip(QStringLiteral("Brisvale"));
    m_logo->setAccessibleName(QStringLiteral("Brisvale"));
    m_logo->hide();
    row->addWidget(m_logo);
    row->addStretch(1);
    m_search = new SearchField(this);
    connect(m_search, &QAbstractButton::clicked, this, &ToolkitToolbar::searchRequested);
    row->addWidget(m_search);
    row->addStretch(1);
    m_scratchpad = new ScratchButton(this);
    connect(m_scratchpad, &QAbstractButton::clicked, this, &ToolkitToolbar::scratchpadToggled);
    row->addWidget(m_scratchpad);
}

void ToolkitToolbar::setPathSwitcher(QWidget* switcher) {
    m_switcher = switcher;
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, switcher);
}

void ToolkitToolbar::setShowLogo(bool show) {
    m_logo->setVisible(show);
}

void ToolkitToolbar::setScratchCount(int count) {
    m_count = count;
    m_scratchpad->setCount(count);
}

void ToolkitToolbar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool dark = Tokens::isDark(palette());
    p.fillRect(rect(), Tokens::regularMaterial(dark));
    p.setPen(QPen(Tokens::fieldBorder(dark), 1));
    p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}
