#pragma once

#include <QString>

#include <functional>
#include <utility>

// How a view inside the tools window leaves the shown tool page: back to the
// gallery, or on to another tool, named by its identifier. The default, seen
// outside the tools window, does nothing.
struct ToolNavigator {
    ToolNavigator() = default;
    // `{showGallery}` alone still makes a navigator, one that opens no tool.
    ToolNavigator(std::function<void()> gallery, std::function<void(const QString&)> openTool = {})
        : showGallery(std::move(gallery)), open(std::move(openTool)) {}

    std::function<void()> showGallery;
    std::function<void(const QString& toolId)> open;

    void goToGallery() const {
        if (showGallery)
            showGallery();
    }
    void openTool(const QString& toolId) const {
        if (open)
            open(toolId);
    }
};
