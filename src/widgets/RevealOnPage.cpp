#include "RevealOnPage.h"

#include "ToolPage.h"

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

void scroll(const QWidget* from, const QString& id) {
    for (QWidget* w = from ? from->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* page = qobject_cast<ToolPage*>(w)) {
            page->reveal(id);
            return;
        }
}

} // namespace RevealOnPage
