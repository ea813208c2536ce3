#pragma once

#include "LibraryCategory.h"
#include "LibraryItem.h"

#include "model/ActionKind.h"
#include "model/ConfigDict.h"
#include "model/StepKind.h"

#include <QList>
#include <QString>

#include <optional>

// The built-in libraries of enrollment actions and checklist steps, the
// starting dictionary of a new step, and the rule that keeps step identifiers
// unique. The libraries are built once on first use and never change.
namespace StepLibrary {
const QList<LibraryCategory>& actionLibrary();
const QList<LibraryCategory>& stepLibrary();

// Item builders: id and label are the label; the icon is the dictionary's
// "icon" text when it is one (even empty), else the kind's default icon.
LibraryItem actionItem(const QString& label, const ConfigDict& dict);
LibraryItem stepItem(const QString& label, const ConfigDict& dict);
// Prefixes every item's id with the category name and a slash.
LibraryCategory category(const QString& name, const QList<LibraryItem>& items);

QString defaultActionIcon(ActionKind kind);
QString defaultStepIcon(std::optional<StepKind> kind);

// The dictionary of a step library item by exact category name and position;
// an empty dictionary when there is no such item.
ConfigDict step(const QString& category, qsizetype index);

// Random digits and lower-case letters from the system generator.
QString randomBase36(int length);
ConfigDict newStep(StepKind kind);
// The base when no step uses it, else the first free "<base>-<n>" from n = 2.
// Only text identifiers count; comparison is exact.
QString uniqueIdentifier(const QString& base, const QList<ConfigDict>& existing);
} // namespace StepLibrary
