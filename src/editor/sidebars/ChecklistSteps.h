#pragma once

#include "model/ConfigDict.h"

#include <QList>

class EditorState;
class ProjectModel;

// The two ways a step joins the project's Setup Checklist steps, both giving
// it an identifier no other step uses (Setup Checklist keys its progress by
// identifier, so two steps sharing one would share their state).
namespace ChecklistSteps {

// The step with its "identifier" made unique against `existing`: its own
// text when free (else "step" when it has none or an empty one), otherwise
// that base with "-2", "-3" … The key keeps its place, or is added last.
ConfigDict withUniqueIdentifier(ConfigDict step, const QList<ConfigDict>& existing);

// Adds the step at the end of the list; the selection stays as it is.
void append(const ConfigDict& step, ProjectModel& model);

// Inserts a copy of step `index`, with a new identifier, right after it and
// selects the copy. An index at or past the end changes nothing.
void duplicate(int index, ProjectModel& model, EditorState& editor);

} // namespace ChecklistSteps
