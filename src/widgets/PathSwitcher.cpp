#include "PathSwitcher.h"

#include "Symbols.h"
#include "Tokens.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {

// One path pill: the whole rounded rectangle takes clicks.
class PathPill : public QAbstractButton {
public:
    PathPill(AppPath path, bool selected, QWidget* parent) : QAbstractButton(parent), m_selected(selected) {
        setText(rawValue(path));
        setObjectName(QStringLiteral("path.") + rawValue(path));
        setToolTip((selected ? QStringLiteral("You are in ") : QStringLiteral("Switch to ")) +
                   rawValue(path));
        setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
        setCheckable(false);
        setFont(Tokens::system(12, selected ? QFont::DemiBold : QFont::Normal));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override {
        const QFontMetricsF fm(font());
        return {qCeil(fm.horizontalAdvance(text())) + 24, qCeil(fm.height()) + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = Tokens::isDark(palette());
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::accent(dark));
            p.drawRoundedRect(QRectF(rect()), 6, 6);
        }
        p.setPen(m_selected ? QColor(Qt::white) : Tokens::ink(dark));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::PaletteChange)
            update();
        QAbstractButton::changeEvent(e);
    }

private:
    bool m_selected;
};

// The well behind the pills: chipWell in a rounded rectangle of radius 8.
class PathWell : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::chipWell(Tokens::isDark(palette())));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

PathSwitcher::PathSwitcher(AppPath current, QWidget* parent) : QWidget(parent), m_current(current) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    auto* home = m_home = new QToolButton(this);
    home->setObjectName(QStringLiteral("path.home"));
    home->setToolTip(QStringLiteral("Home"));
    home->setAutoRaise(true);
    updateHomeIcon();
    home->setIconSize(QSize(16, 16));
    connect(home, &QToolButton::clicked, this, &PathSwitcher::homeRequested);
    row->addWidget(home, 0, Qt::AlignVCenter);

    auto* well = new PathWell(this);
    well->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* pills = new QHBoxLayout(well);
    pills->setContentsMargins(2, 2, 2, 2);
    pills->setSpacing(2);
    for (AppPath path : allAppPaths()) {
        auto* pill = new PathPill(path, path == current, well);
        connect(pill, &QAbstractButton::clicked, this,
                [this, path] { emit switchRequested(m_current, path); });
        pills->addWidget(pill, 0, Qt::AlignVCenter);
    }
    row->addWidget(well, 0, Qt::AlignVCenter);
}

void PathSwitcher::updateHomeIcon() {
    m_home->setIcon(
        QIcon(Symbols::pixmap(QStringLiteral("house"), 16, Tokens::ink(Tokens::isDark(palette())), 2.0)));
}

void PathSwitcher::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && m_home)
        updateHomeIcon();
    QWidget::changeEvent(event);
}
