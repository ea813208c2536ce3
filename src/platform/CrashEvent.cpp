#include "platform/CrashEvent.h"

namespace {

void editValues(QMap<QString, QString>& map, const std::function<void(QString&)>& edit) {
    for (auto it = map.begin(); it != map.end(); ++it)
        edit(it.value());
}

} // namespace

void CrashEvent::forEachText(const std::function<void(QString&)>& edit) {
    if (message)
        edit(*message);
    edit(logger);
    edit(transaction);
    for (CrashException& exception : exceptions) {
        edit(exception.type);
        edit(exception.value);
        for (CrashFrame& frame : exception.frames) {
            edit(frame.function);
            edit(frame.module);
            edit(frame.file);
        }
    }
    for (CrashBreadcrumb& crumb : breadcrumbs) {
        edit(crumb.category);
        edit(crumb.message);
        editValues(crumb.data, edit);
    }
    editValues(tags, edit);
    editValues(extra, edit);
}
