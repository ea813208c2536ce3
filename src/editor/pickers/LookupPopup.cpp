#include "LookupPopup.h"

#include "look/CardShape.h"
#include "look/LookButton.h"
#include "look/ProgressSpinner.h"
#include "look/Tokens.h"
#include "look/ToneLabel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

LookupPopup::LookupPopup(const QString& title, const QString& reloadName, int width, QWidget* parent)
    : QWidget(parent, Qt::Popup),
      m_reload(new LookButton(QString(), LookButton::Style::plain, LookButton::Size::small)),
      m_top(new QVBoxLayout),
      m_failure(new ToneLabel(QString(), Tokens::help(), ToneLabel::fixed(Tokens::error()))),
      m_loaded(new QVBoxLayout) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->addWidget(new ToneLabel(title, Tokens::rowTitle(), ToneLabel::primary()));
    header->addStretch(1);
    m_reload->setSymbol(QStringLiteral("arrow.clockwise"));
    m_reload->setToolTip(QStringLiteral("Reload"));
    m_reload->setObjectName(reloadName);
    connect(m_reload, &QAbstractButton::clicked, this, &LookupPopup::reloadRequested);
    header->addWidget(m_reload);
    column->addLayout(header);

    m_top->setContentsMargins(0, 0, 0, 0);
    m_top->setSpacing(8);
    column->addLayout(m_top);

    auto* bodyHost = new QWidget;
    m_stack = new QStackedLayout(bodyHost);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_failure->setObjectName(QStringLiteral("lookup.failure"));
    m_failure->setWordWrap(true);
    m_stack->addWidget(m_failure);
    auto* band = new QWidget;
    band->setMinimumHeight(60);
    auto* bandRow = new QHBoxLayout(band);
    bandRow->addWidget(new ProgressSpinner(ProgressSpinner::Size::small), 0, Qt::AlignCenter);
    m_stack->addWidget(band);
    auto* loaded = new QWidget;
    m_loaded->setContentsMargins(0, 0, 0, 0);
    m_loaded->setSpacing(8);
    loaded->setLayout(m_loaded);
    m_stack->addWidget(loaded);
    column->addWidget(bodyHost);
}

void LookupPopup::showFailure(const QString& message) {
    m_failure->setText(message);
    m_stack->setCurrentIndex(0);
    adjustSize();
}

void LookupPopup::showSpinner() {
    m_stack->setCurrentIndex(1);
    adjustSize();
}

void LookupPopup::showLoaded() {
    m_stack->setCurrentIndex(2);
    adjustSize();
}

LookupPopup::Body LookupPopup::body() const {
    return Body(m_stack->currentIndex());
}

QString LookupPopup::failureText() const {
    return m_failure->text();
}

void LookupPopup::openUnder(QWidget* anchor) {
    adjustSize();
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        if (at.y() + height() > area.bottom())
            at.setY(std::max(area.top(), anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 4));
    }
    move(at);
    show();
}

void LookupPopup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool dark = Tokens::isDark(palette());
    paintCardShape(p, rect(), 10, Tokens::panelBackground(dark), Tokens::cardBorder(dark));
}

void LookupPopup::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit closed();
}
