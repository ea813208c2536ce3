#pragma once

#include "ItemSection.h"

#include "model/StepKind.h"

#include <optional>

// The body of the "Steps" section of the Setup Checklist sidebar: the steps
// as reorderable rows (ItemSection, "steps"), one pill per kind ("newStep." +
// kind) and the step library ("checklistLibrary.item." + label). An icon
// dropped on a step goes to the step with the identifier it had then,
// wherever it is now; duplicates get identifiers of their own.
class StepsSection : public ItemSection {
    Q_OBJECT
public:
    StepsSection(ProjectModel& model, EditorState& editor, SidebarServices services,
                 QWidget* parent = nullptr);

    static QString subtitle(const ConfigDict& step, std::optional<StepKind> kind);
    static QString rowTitle(const ConfigDict& step, std::optional<StepKind> kind);

protected:
    ItemRow::Data look(const ConfigDict& item) const override;
    void duplicate(int index) override;
    int relocate(const QList<ConfigDict>& before, int index, const QList<ConfigDict>& now) const override;

private:
    QWidget* newStepBlock();
    QWidget* libraryBlock();
};
