#include "ToolEnvironment.h"

#include <QVariant>
#include <QWidget>

Q_DECLARE_METATYPE(ToolNavigator)
Q_DECLARE_METATYPE(std::optional<ToolInfo>)

namespace {
constexpr const char* navigatorKey = "tessellon.toolNavigator";
constexpr const char* currentToolKey = "tessellon.currentTool";

QVariant nearest(const QWidget* view, const char* key) {
    for (const QWidget* w = view; w; w = w->parentWidget()) {
        const QVariant v = w->property(key);
        if (v.isValid())
            return v;
    }
    return {};
}
} // namespace

namespace ToolEnvironment {

void setNavigator(QWidget* host, const ToolNavigator& navigator) {
    host->setProperty(navigatorKey, QVariant::fromValue(navigator));
}

ToolNavigator navigator(const QWidget* view) {
    const QVariant v = nearest(view, navigatorKey);
    return v.isValid() ? v.value<ToolNavigator>() : ToolNavigator{};
}

void setCurrentTool(QWidget* host, const std::optional<ToolInfo>& tool) {
    // An explicit none stops the search here: the views of this host sit on no tool page.
    host->setProperty(currentToolKey, QVariant::fromValue(tool));
}

std::optional<ToolInfo> currentTool(const QWidget* view) {
    const QVariant v = nearest(view, currentToolKey);
    return v.isValid() ? v.value<std::optional<ToolInfo>>() : std::nullopt;
}

} // namespace ToolEnvironment
