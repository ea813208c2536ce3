#pragma once

#include <QColor>

#include <functional>
#include <optional>

class QWidget;

// The system colour picker behind the colour well, opaque colours only. Tests
// replace it so that nothing ever waits on a dialog.
namespace ColorChooser {

// The colour the user picked, or none when the picker was cancelled.
std::optional<QColor> choose(const QColor& initial, QWidget* parent);

using Backend = std::function<std::optional<QColor>(const QColor& initial)>;
// Tests only: answer with `backend` instead of the dialog; none restores the dialog.
void setBackend(Backend backend);

} // namespace ColorChooser
