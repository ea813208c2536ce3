#include "DebugMenuLook.h"

#include "editor/core/DebugRunStatus.h"

#include "look/Symbols.h"
#include "look/Tokens.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace DebugMenuLook {

void setUp(QToolButton* button) {
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setFont(Tokens::system(13));
    button->setMenu(new QMenu(button));
}

void showRunning(QToolButton* button, bool running) {
    button->setText(running ? QStringLiteral("Debug: running") : QStringLiteral("Debug run"));
    const QString symbol = running ? QStringLiteral("play.circle.fill") : QStringLiteral("play.circle");
    button->setIcon(QIcon(Symbols::pixmap(symbol, 16, Tokens::onFill(), button->devicePixelRatioF())));
    button->setProperty("symbol", symbol);
}

QAction* addCaption(QMenu* menu, const QString& text) {
    QAction* caption = menu->addAction(text);
    caption->setEnabled(false);
    caption->setFont(Tokens::system(10));
    return caption;
}

QAction* addAutoReload(QMenu* menu, const QString& objectName, DebugRunStatus& status,
                       std::function<void()> reloadNow) {
    QAction* toggle = menu->addAction(QStringLiteral("Reload automatically on change"));
    toggle->setObjectName(objectName);
    toggle->setCheckable(true);
    QObject::connect(toggle, &QAction::toggled, menu, [&status, reloadNow = std::move(reloadNow)](bool on) {
        if (on == status.autoReload())
            return;
        status.setAutoReload(on);
        if (on)
            reloadNow();
    });
    return toggle;
}

} // namespace DebugMenuLook
