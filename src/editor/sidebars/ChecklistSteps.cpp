#include "ChecklistSteps.h"

#include "catalog_io/StepLibrary.h"
#include "editor/core/EditorState.h"
#include "model/ProjectModel.h"

namespace ChecklistSteps {

ConfigDict withUniqueIdentifier(ConfigDict step, const QList<ConfigDict>& existing) {
    const QString key = QStringLiteral("identifier");
    const ConfigValue* id = step.find(key);
    const QString base =
        id && id->isString() && !id->string().isEmpty() ? id->string() : QStringLiteral("step");
    step.set(key, ConfigValue(StepLibrary::uniqueIdentifier(base, existing)));
    return step;
}

void append(const ConfigDict& step, ProjectModel& model) {
    QList<ConfigDict> steps = model.items(Domain::setupChecklist);
    steps.append(withUniqueIdentifier(step, steps));
    model.setItems(steps, Domain::setupChecklist);
}

void duplicate(int index, ProjectModel& model, EditorState& editor) {
    QList<ConfigDict> steps = model.items(Domain::setupChecklist);
    if (index < 0 || index >= steps.size())
        return;
    steps.insert(index + 1, withUniqueIdentifier(steps.at(index), steps));
    model.setItems(steps, Domain::setupChecklist);
    editor.setSelectedStep(index + 1);
}

} // namespace ChecklistSteps
