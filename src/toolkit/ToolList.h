#pragma once

#include "toolkit/ToolCatalogue.h"

#include <QStringList>

// A list of tools as it is kept in one user default: the tools' identifiers
// joined by "|", nothing else.
namespace ToolList {

// Splits at "|", skips empty pieces and pieces that name no tool of the
// catalogue; order and repeats are kept.
QStringList decode(const QString& raw, const ToolCatalogue& catalogue);
QString encode(const QStringList& ids);
// Without every occurrence of `id` when it is listed, else with it appended.
QStringList toggle(const QString& id, const QStringList& ids);

} // namespace ToolList
