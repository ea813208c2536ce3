#include "DomainSelection.h"

#include "editor/core/EditorState.h"
#include "model/ProjectModel.h"

namespace DomainSelection {

std::optional<int> selected(const EditorState& editor, Domain domain) {
    return domain == Domain::setupManager ? editor.selectedAction() : editor.selectedStep();
}

void select(EditorState& editor, Domain domain, std::optional<int> index) {
    if (domain == Domain::setupManager)
        editor.setSelectedAction(index);
    else
        editor.setSelectedStep(index);
}

void observe(ProjectModel& model, EditorState& editor, Domain domain, QObject* receiver,
             const std::function<void()>& changed) {
    const bool actions = domain == Domain::setupManager;
    QObject::connect(&model,
                     actions ? &ProjectModel::setupManagerChanged : &ProjectModel::setupChecklistChanged,
                     receiver, changed);
    QObject::connect(&editor,
                     actions ? &EditorState::selectedActionChanged : &EditorState::selectedStepChanged,
                     receiver, changed);
}

} // namespace DomainSelection
