#pragma once

#include "Tool.h"

#include <QList>
#include <QSet>
#include <QString>

// The word search behind the palette's field: the tools to offer for what the
// user typed, best first, over the fixed catalogue. It keeps no index; every
// call reads the catalogue texts afresh.
namespace ToolFinder {

// An empty query (after trimming spaces and tabs) gives the favourites, then
// every other tool in catalogue order. Otherwise the tools whose search text
// holds the whole query: titles equal to it first, then titles holding it,
// then the rest, each band in catalogue order; when no text holds it, the
// word search.
QList<Tool> results(const QString& query, const QList<Tool>& favorites);
// Over an already normalised query: the tools holding most of its words of
// three or more characters that are no stop words, ties in catalogue order.
QList<Tool> byWords(const QString& normalisedQuery);
// Title, blurb, group title, short label and when-to-use text, joined by spaces.
QString text(Tool tool);
// Curly single quotes made plain, then lower-cased: how the query and the
// catalogue texts are compared.
QString normalise(const QString& text);
// The words the word search ignores.
const QSet<QString>& stopWords();

} // namespace ToolFinder
