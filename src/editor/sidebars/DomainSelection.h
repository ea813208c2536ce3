#pragma once

#include "model/Domain.h"

#include <functional>
#include <optional>

class EditorState;
class ProjectModel;
class QObject;

// The window's selected item of a domain's list: the selected action of
// Setup Manager, the selected step of Setup Checklist; and the signals that
// say the list or that selection changed.
namespace DomainSelection {

std::optional<int> selected(const EditorState& editor, Domain domain);
void select(EditorState& editor, Domain domain, std::optional<int> index);
// Runs `changed` on `receiver` whenever the domain's items or its selection change.
void observe(ProjectModel& model, EditorState& editor, Domain domain, QObject* receiver,
             const std::function<void()>& changed);

} // namespace DomainSelection
