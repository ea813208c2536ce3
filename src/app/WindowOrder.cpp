#include "WindowOrder.h"

#include <QApplication>
#include <QEvent>

WindowOrder& WindowOrder::shared() {
    static WindowOrder* order = new WindowOrder; // lives for the whole process
    return *order;
}

WindowOrder::WindowOrder() {
    qApp->installEventFilter(this);
}

bool WindowOrder::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::WindowActivate || type == QEvent::Show) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isWindow() && !(w->windowFlags() & Qt::Popup) && w->windowType() != Qt::ToolTip)
            noteFront(w);
    }
    return QObject::eventFilter(watched, event);
}

void WindowOrder::prune() {
    m_order.removeIf([](const QPointer<QWidget>& p) { return p.isNull(); });
}

void WindowOrder::noteFront(QWidget* window) {
    if (!window)
        return;
    m_order.removeIf([window](const QPointer<QWidget>& p) { return p.isNull() || p.data() == window; });
    m_order.prepend(window);
}

QList<QWidget*> WindowOrder::frontToBack() const {
    const_cast<WindowOrder*>(this)->prune();
    QList<QWidget*> out;
    for (const auto& p : m_order)
        if (p && p->isWindow())
            out.append(p.data());
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!out.contains(w) && w->isWindow() && !(w->windowFlags() & Qt::Popup) &&
            w->windowType() != Qt::ToolTip)
            out.append(w);
    return out;
}

QWidget* WindowOrder::keyWindow() const {
    // Our own order, which every activation updates, rather than the
    // platform's active window, which lags behind on some platforms.
    for (QWidget* w : frontToBack())
        if (w->isVisible())
            return w;
    return nullptr;
}

void WindowOrder::bringToFront(QWidget* window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
    noteFront(window);
}
