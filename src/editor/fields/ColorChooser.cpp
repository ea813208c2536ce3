#include "ColorChooser.h"

#include <QColorDialog>

namespace ColorChooser {
namespace {
Backend& backend() {
    static Backend b;
    return b;
}
} // namespace

std::optional<QColor> choose(const QColor& initial, QWidget* parent) {
    if (backend())
        return backend()(initial);
    const QColor picked = QColorDialog::getColor(initial, parent, QString());
    return picked.isValid() ? std::optional<QColor>(picked) : std::nullopt;
}

void setBackend(Backend b) {
    backend() = std::move(b);
}

} // namespace ColorChooser
