#include "TextCommands.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace TextCommands {

void apply(const char* command) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    const QByteArray name(command);
    const bool changesText = name == "undo" || name == "redo" || name == "cut" || name == "paste";
    bool readOnly = false;
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        readOnly = line->isReadOnly();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        readOnly = plain->isReadOnly();
    else if (auto* rich = qobject_cast<QTextEdit*>(focus))
        readOnly = rich->isReadOnly();
    else
        return;
    if (readOnly && changesText)
        return;
    QMetaObject::invokeMethod(focus, command);
}

} // namespace TextCommands
