#pragma once

#include "Scene.h"

#include "model/ConfigValue.h"

#include <optional>

// A background named by a configuration value: an image file (scaled to
// fill), a colour ("#…" or "##name", "#ececee" when it names none), the
// wallpaper gradient, or the fallback colour.
namespace SpecBackground {
void add(Scene& scene, const QString& role, const QRectF& rect, const std::optional<ConfigValue>& spec,
         const QColor& fallback);
}
