// Preloaded into a program under measurement: ends the process, without running
// any destructor, as soon as a frame of the awaited window has been handed to the
// window system (its first QBackingStore::flush). The parent's wall time from
// spawning the program to its exit is then the time to that frame.
//   TESSELLON_FIRST_FRAME_OF  the object name the awaited window's widget starts
//                             with ("project", "tools"); unset, any window will do
//   TESSELLON_EDITS           once that frame is out, first selects the first action
//                             of the project window and types that many keys into its
//                             Label field, each to its next frame, and only then ends
//                             the process: its peak memory is then that of the edits
#include <QApplication>
#include <QBackingStore>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>
#include <unistd.h>

namespace {

QWidget* widgetOf(const QWindow* window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == window)
            return w;
    return nullptr;
}

QLineEdit* labelField(QWidget* window) {
    auto* editor = window->findChild<QWidget*>(QStringLiteral("actionEditor"));
    if (!editor || !editor->isVisible())
        return nullptr;
    for (QLineEdit* field : editor->findChildren<QLineEdit*>())
        if (field->isVisible() && field->isEnabled() && !field->isReadOnly())
            return field;
    return nullptr;
}

void click(QWidget* target) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void key(QWidget* target, int code, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Exit 4: no Label field to type into.
[[noreturn]] void typeEdits(QWidget* window, int edits) {
    QLineEdit* field = labelField(window);
    if (!field) {
        // The first action row of the sidebar, by its name.
        if (auto* row = window->findChild<QWidget*>(QStringLiteral("actions.row.0")))
            click(row);
        QCoreApplication::processEvents();
        field = labelField(window);
    }
    if (!field)
        _exit(4);
    field->setFocus();
    field->end(false);
    for (int i = 0; i < edits; ++i) {
        // Typed and taken back in turn, so the project keeps its size.
        if (i % 2 == 0)
            key(field, Qt::Key_X, QStringLiteral("x"));
        else
            key(field, Qt::Key_Backspace, QString());
        QCoreApplication::processEvents();
    }
    // Exit 5: the keys changed nothing in the project.
    _exit(window->isWindowModified() ? 0 : 5);
}

} // namespace

void QBackingStore::flush(const QRegion& region, QWindow* window, const QPoint& offset) {
    using Flush = void (*)(QBackingStore*, const QRegion&, QWindow*, const QPoint&);
    static const auto real = reinterpret_cast<Flush>(
        dlvsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint", "Qt_6"));
    if (!real)
        _exit(3);
    real(this, region, window, offset);
    static const QString awaited = qEnvironmentVariable("TESSELLON_FIRST_FRAME_OF");
    static const int edits = qEnvironmentVariableIntValue("TESSELLON_EDITS");
    static bool editing = false;
    QWidget* widget = awaited.isEmpty() && edits == 0 ? nullptr : widgetOf(window);
    if (!awaited.isEmpty() && !(widget && widget->objectName().startsWith(awaited)))
        return;
    if (edits == 0)
        _exit(0);
    if (editing || !widget)
        return;
    editing = true;
    QTimer::singleShot(0, widget, [widget] { typeEdits(widget, edits); });
}
