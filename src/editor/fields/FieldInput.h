#pragma once

#include <QString>

#include <optional>

class FieldChrome;

// The one place that judges text as the user types it into a field, before
// the field writes it. A refusal names the field and leaves the configuration
// as it was; the field shows the invalid border with the text as its tooltip.
// Today every text is taken; rules about typed text (control characters, say)
// go here and reach every text field of the editor at once.
namespace FieldInput {

// Why `text` typed into the field titled `fieldTitle` cannot be stored, or none.
std::optional<QString> refusal(const QString& fieldTitle, const QString& text);

// Applies refusal() to a field: marks it, sets its tooltip and returns false
// when the text is refused; clears a mark of its own and returns true otherwise.
bool admit(FieldChrome* field, const QString& fieldTitle, const QString& text);

} // namespace FieldInput
