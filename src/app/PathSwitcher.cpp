#include "app/PathSwitcher.h"

#include "look/ChipWell.h"
#include "look/Pill.h"
#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {

// One path pill: the whole rounded rectangle takes clicks; the window's own
// path is filled in the accent.
Pill* pathPill(AppPath path, bool selected, QWidget* parent) {
    auto* pill = new Pill(rawValue(path), Tokens::system(12, selected ? QFont::DemiBold : QFont::Normal),
                          QSize(24, 8), parent);
    pill->setObjectName(QStringLiteral("path.") + rawValue(path));
    pill->setToolTip((selected ? QStringLiteral("You are in ") : QStringLiteral("Switch to ")) +
                     rawValue(path));
    pill->setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    pill->setCursor(Qt::PointingHandCursor);
    if (selected)
        pill->setColors([](bool dark) { return Tokens::accent(dark); },
                        [](bool) { return Tokens::onFill(); });
    else
        pill->setColors({}, [](bool dark) { return Tokens::ink(dark); });
    return pill;
}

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

    auto* well = new ChipWell(8, this); // behind the pills
    well->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* pills = new QHBoxLayout(well);
    pills->setContentsMargins(2, 2, 2, 2);
    pills->setSpacing(2);
    for (AppPath path : allAppPaths()) {
        Pill* pill = pathPill(path, path == current, well);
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
