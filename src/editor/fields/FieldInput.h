#pragma once

#include <QString>

#include <optional>

class FieldChrome;

// The one place that judges text as the user types it into a field, before the field
// writes it. A field refuses what a save would refuse: a text a property list cannot
// carry (a control character, say). The refusal is the save's own message, naming the
// key as the save does ("“title” holds the control character U+001B, …"), and leaves
// the configuration as it was; the field shows the invalid border with the message as
// its tooltip. Rules about typed text go here and reach every text field of the editor.
namespace FieldInput {

// Why `text` typed for the key at `keyPath` cannot be stored, or none.
std::optional<QString> refusal(const QString& keyPath, const QString& text);

// Applies refusal() to a field: marks it, sets its tooltip and returns false
// when the text is refused; clears a mark of its own and returns true otherwise.
bool admit(FieldChrome* field, const QString& keyPath, const QString& text);

} // namespace FieldInput
