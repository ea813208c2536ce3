#include "FieldInput.h"

#include "look/FieldChrome.h"
#include "model/PlistCodec.h"

namespace FieldInput {

std::optional<QString> refusal(const QString& keyPath, const QString& text) {
    std::optional<PlistCodec::UnwritableText> bad = PlistCodec::findUnwritableText(ConfigValue(text));
    if (!bad)
        return std::nullopt;
    bad->keyPath = keyPath;
    return bad->message();
}

bool admit(FieldChrome* field, const QString& keyPath, const QString& text) {
    const std::optional<QString> why = refusal(keyPath, text);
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
