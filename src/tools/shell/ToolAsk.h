#pragma once

#include "Tool.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the tool assistant tells the language model about the tools, and how
// it reads the answer and the question.
namespace ToolAsk {

// One line per tool: "<id>: <title>. <blurb> Use it when: <when to use it>".
QString catalog();
// The instructions of every session: the fixed text, then the catalogue.
QString instructions();
// Each identifier that names a tool exactly, first occurrences only, in order.
QList<Tool> tools(const QStringList& ids);
// Two words or more that name no tool's title: a problem described in plain
// words rather than a search term.
bool isPlainLanguage(const QString& text);

} // namespace ToolAsk
