#pragma once

#include <functional>

// How a view inside the tools window leaves the shown tool page. The default,
// seen outside the tools window, does nothing.
struct ToolNavigator {
    std::function<void()> showGallery;

    void goToGallery() const {
        if (showGallery)
            showGallery();
    }
};
