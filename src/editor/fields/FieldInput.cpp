#include "FieldInput.h"

#include "look/FieldChrome.h"

namespace FieldInput {

std::optional<QString> refusal(const QString&, const QString&) {
    return std::nullopt;
}

bool admit(FieldChrome* field, const QString& fieldTitle, const QString& text) {
    const std::optional<QString> why = refusal(fieldTitle, text);
    const bool marked = field->property("fieldInput.refused").toBool();
    if (why) {
        field->setProperty("fieldInput.refused", true);
        field->setInvalid(true);
        field->setToolTip(*why);
        return false;
    }
    if (marked) {
        field->setProperty("fieldInput.refused", false);
        field->setInvalid(false);
        field->setToolTip(QString());
    }
    return true;
}

} // namespace FieldInput
