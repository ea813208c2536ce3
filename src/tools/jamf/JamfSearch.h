#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The pure parts of a computer search: the inventory filter made from what the
// user typed, and dates as the page shows them.
namespace JamfSearch {

// A filter that matches the term anywhere in a computer's name or serial number,
// or the empty text when nothing is left of the term once cleaned (then the server
// lists every computer). Apostrophes become wildcards; double quotes and
// backslashes, which could end the quoted value, are removed.
QString filter(const QString& term);

// "Never" for a missing or empty value; an internet date-time (with or without
// fractional seconds) as a local medium date, short time and a relative phrase
// against `now`; any other text unchanged.
QString friendlyDate(const std::optional<QString>& value);
QString friendlyDate(const std::optional<QString>& value, const QDateTime& now);

// "3 days ago", "in 2 hours", "now": the largest whole unit between the two moments.
QString relativePhrase(const QDateTime& moment, const QDateTime& now);

} // namespace JamfSearch
