#pragma once

#include <QPalette>

// The palettes of the two appearances. Each sets every role that a control
// reads, in all three colour groups, so nothing falls back to the light
// defaults of the style: placeholder text, disabled text and buttons, and the
// mid and shadow tones the style draws frames, grooves and scroll bars from.
namespace AppPalette {

QPalette forAppearance(bool dark);
// The appearance that `system` stands for (dark when its window colour is darker
// than mid-grey), in our palette.
QPalette following(const QPalette& system);
// The fixed dark panels (the inspector, output boxes): the dark palette on the
// panel colour, with fields a step lighter than the panel so they stand out.
QPalette darkPanel();

} // namespace AppPalette
