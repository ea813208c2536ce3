#pragma once

#include <QString>

// A configured regular expression (ICU syntax, the dialect of the Mac's own
// engine) tried against a text with a bound on the work one match may take,
// so a pattern like (a+)+$ can never freeze the window.
namespace BoundedPattern {

enum class Result { match, noMatch, unusable };

// Whether `pattern` matches the whole of `text`. A pattern that does not
// compile, or a match that runs into the bound, is `unusable`.
Result matchesWhole(const QString& pattern, const QString& text);

// The bound, in the engine's match steps (about a millisecond's work each).
constexpr int timeLimit = 50;

} // namespace BoundedPattern
