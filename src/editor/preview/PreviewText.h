#pragma once

#include "StyledText.h"

#include "model/ConfigDict.h"

#include <QString>

#include <optional>

// The Setup Manager texts as the mock-up shows them: substitution tokens
// ("%serial%", "%department:=4%") replaced by sample values or by the value of
// the user-entry field of that name, and message texts read as inline markdown.
namespace PreviewText {

// Styled text for the messages (message, starting and finished message).
StyledText markdown(const QString& text, const std::optional<ConfigDict>& userEntry);
// Plain text for the title and the action labels.
QString substitute(const QString& text, const std::optional<ConfigDict>& userEntry);
// Part of a value by a token's count argument ("4", "-4", "=4"), counted in
// user-perceived characters; an argument that reads as no count keeps the value.
QString slice(const QString& value, const std::optional<QString>& argument);
// The sample or user-entry value of a token name; none for a name we don't know.
std::optional<QString> tokenValue(const QString& name, const std::optional<ConfigDict>& userEntry);

} // namespace PreviewText
