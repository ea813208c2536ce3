/*
 * Keeps the id as a dynamic property on the widget itself; an unmarked widget yields an empty
 * string.
 */
#include "toolkit/RevealOnPage.h"

namespace {
constexpr const char* revealKey = "tessellon.revealId";
}

namespace RevealOnPage {

void mark(QWidget* view, const QString& id) {
    view->setProperty(revealKey, id);
}

QString markOf(const QWidget* view) {
    return view->property(revealKey).toString();
}

} // namespace RevealOnPage
