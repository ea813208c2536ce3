#include "PathWindows.h"

#include "DocumentController.h"
#include "PlumoraApp.h"
#include "Scheduler.h"
#include "WindowOrder.h"

#include <QApplication>
#include <QScreen>

namespace PathWindows {

QWidget* tools() {
    for (QWidget* w : WindowOrder::shared().frontToBack())
        if (w->objectName().startsWith(QLatin1String("tools")))
            return w;
    return nullptr;
}

QWidget* ondrel() {
    if (!PlumoraApp::instance())
        return nullptr;
    const QList<QWidget*> documentWindows = PlumoraApp::instance()->documents().windows();
    for (QWidget* w : WindowOrder::shared().frontToBack())
        if (w->isVisible() && documentWindows.contains(w))
            return w;
    return documentWindows.isEmpty() ? nullptr : documentWindows.first();
}

QWidget* windowFor(AppPath path) {
    return path == AppPath::tools ? tools() : ondrel();
}

QRect placed(const QRect& f, const QSize& minimum, const std::optional<QRect>& available) {
    const int w = qMax(f.width(), minimum.width());
    const int h = qMax(f.height(), minimum.height());
    const int x0 = f.left();
    const int y0 = f.top();
    if (!available)
        return {x0, y0, w, h};
    const QRect& v = *available;
    const int vRight = v.left() + v.width();
    const int vBottom = v.top() + v.height();
    const int x = qMin(qMax(x0, v.left()), qMax(v.left(), vRight - w));
    // Mirrored for a top-left origin: a window taller than the area keeps its
    // bottom edge on the area's bottom edge.
    const int y = qMax(qMin(y0, vBottom - h), qMin(vBottom - h, v.top()));
    return {x, y, w, h};
}

QRect placed(const QRect& old, QWidget* window) {
    QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    std::optional<QRect> available;
    if (screen)
        available = screen->availableGeometry();
    return placed(old, window->minimumSize().expandedTo(window->minimumSizeHint()), available);
}

void takeOver(QWidget* target, QWidget* old, const std::optional<QRect>& frame) {
    if (frame)
        target->setGeometry(placed(*frame, target));
    WindowOrder::shared().bringToFront(target);
    if (old)
        old->hide();
}

void switchTo(AppPath current, AppPath target) {
    if (target == current)
        return;
    PlumoraApp* app = PlumoraApp::instance();
    if (!app)
        return;
    QWidget* old = WindowOrder::shared().keyWindow();
    std::optional<QRect> frame;
    if (old)
        frame = old->geometry();

    QWidget* found = nullptr;
    if (target == AppPath::ondrel) {
        if (QWidget* w = ondrel())
            WindowOrder::shared().bringToFront(w);
        else
            app->documents().newDocument();
        found = ondrel();
    } else {
        app->openWindow(QStringLiteral("tools"));
        found = tools();
    }
    if (found && found != old)
        takeOver(found, old, frame);
    else
        handOff(old, frame, target, 20);
}

void handOff(QPointer<QWidget> old, std::optional<QRect> frame, AppPath target, int attempts) {
    Scheduler::after(100, nullptr, [old, frame, target, attempts] {
        QWidget* found = windowFor(target);
        if (found && found != old.data()) {
            takeOver(found, old.data(), frame);
            return;
        }
        if (attempts - 1 > 0)
            handOff(old, frame, target, attempts - 1);
    });
}

} // namespace PathWindows
