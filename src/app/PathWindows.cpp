#include "PathWindows.h"

#include "AppCommands.h"
#include "DocumentController.h"
#include "WindowOrder.h"
#include "app/WindowId.h"
#include "model/Scheduler.h"

#include <QApplication>
#include <QScreen>

namespace PathWindows {

QWidget* tools() {
    for (QWidget* w : WindowOrder::shared().frontToBack())
        if (w->objectName().startsWith(WindowId::tools))
            return w;
    return nullptr;
}

QWidget* ondrel(const DocumentController& documents) {
    const QList<QWidget*> documentWindows = documents.windows();
    for (QWidget* w : WindowOrder::shared().frontToBack())
        if (w->isVisible() && documentWindows.contains(w))
            return w;
    return documentWindows.isEmpty() ? nullptr : documentWindows.first();
}

QWidget* windowFor(const DocumentController& documents, AppPath path) {
    return path == AppPath::tools ? tools() : ondrel(documents);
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

void switchTo(AppCommands& app, AppPath current, AppPath target) {
    if (target == current)
        return;
    DocumentController& documents = app.documents();
    QWidget* old = WindowOrder::shared().keyWindow();
    std::optional<QRect> frame;
    if (old)
        frame = old->geometry();

    QWidget* found = nullptr;
    if (target == AppPath::ondrel) {
        if (QWidget* w = ondrel(documents))
            WindowOrder::shared().bringToFront(w);
        else
            documents.newDocument();
        found = ondrel(documents);
    } else {
        app.openWindow(WindowId::tools);
        found = tools();
    }
    if (found && found != old)
        takeOver(found, old, frame);
    else
        handOff(documents, old, frame, target, 20);
}

void handOff(DocumentController& documents, QPointer<QWidget> old, std::optional<QRect> frame, AppPath target,
             int attempts) {
    // The documents go with the application: once they are gone there is nothing to hand over to.
    Scheduler::after(100, &documents, [&documents, old, frame, target, attempts] {
        QWidget* found = windowFor(documents, target);
        if (found && found != old.data()) {
            takeOver(found, old.data(), frame);
            return;
        }
        if (attempts - 1 > 0)
            handOff(documents, old, frame, target, attempts - 1);
    });
}

} // namespace PathWindows
