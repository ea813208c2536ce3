#include "PreviewAnimations.h"

namespace {
bool on = true;
}

namespace PreviewAnimations {
bool enabled() {
    return on;
}
void setEnabled(bool enabled) {
    on = enabled;
}
} // namespace PreviewAnimations
