#pragma once

#include "editor/pickers/PickerContext.h"

// What the picker controls among editor fields work with in tests that don't
// replace them: the process's stores, as the program gives them.
inline const PickerContext& pickers() {
    static const PickerContext context = PickerContext::shared(nullptr);
    return context;
}
