#pragma once

// Whether the previews animate their changes (the strip sliding, the bar
// growing). Tests switch it off so that what they read is what is drawn.
namespace PreviewAnimations {
bool enabled();
void setEnabled(bool enabled);
} // namespace PreviewAnimations
