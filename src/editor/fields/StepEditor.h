#pragma once

#include "ItemEditor.h"
#include "StepFieldSets.h"
#include "editor/pickers/PickerContext.h"
#include "model/DictBinding.h"

#include "model/ConfigDict.h"
#include "model/StepKind.h"

#include <optional>

class FieldChrome;
class ProjectModel;
class QVBoxLayout;
class ToneLabel;

// The editor of one Setup Checklist step (the `index`-th dictionary of the
// "steps" array): "‹ All sections", a header with the step's icon, title and
// kind, the kind's description, the kind picker ("step.kind"), the fields
// every step has and the keys of its kind. Every control writes straight into
// the project, replacing only that step's element of the raw array; an index
// past the end shows an empty step whose writes are dropped. The identifier
// follows the title while it still equals the title's slug, and is marked
// when another step uses it. Below the common fields come the fields of the
// step's kind (StepFieldSets); the pickers' file panels ask for an agreement's
// document. backRequested() asks for the section list.
class StepEditor : public ItemEditor {
    Q_OBJECT
public:
    StepEditor(ProjectModel& model, int index, const PickerContext& pickers, QWidget* parent = nullptr);

    int index() const { return m_index; }
    const DictBinding& step() const { return m_step; }
    std::optional<StepKind> kind() const;
    bool isDuplicateIdentifier() const;
    void changeKind(std::optional<StepKind> kind);

    // The keys only a kind uses, dropped when a step leaves it.
    static QStringList ownKeys(StepKind kind);
    // The step rewritten for kind `to`: the old kind's own keys that `to`
    // does not own go, "kind" is set, and `to`'s starting keys are added
    // where the step has none. The same kind gives the step unchanged.
    static ConfigDict changedKind(const ConfigDict& step, StepKind to);
    // The identifier form of a title: lower-case letters and numbers, runs of
    // anything else as one "-", none at either end.
    static QString slug(const QString& title);
    // The steps array with its `index`-th dictionary element replaced by
    // `step`, every other element (dictionary or not) kept in place; none
    // when there is no such element.
    static std::optional<ConfigValue> replacedStep(const std::optional<ConfigValue>& steps, int index,
                                                   const ConfigDict& step);

private:
    void refresh();
    void titleChanged();
    void buildKindFields();
    QWidget* commonFields(QWidget* parent);

    ProjectModel& m_model;
    int m_index;
    PickerContext m_pickers;
    StepFieldSets::DocumentChooser m_chooseDocument;
    DictBinding m_step;
    std::optional<ConfigValue> m_lastTitle;
    bool m_filling = false;
    std::optional<std::optional<StepKind>> m_shownKind;
    ToneLabel* m_description;
    FieldChrome* m_identifier;
    ToneLabel* m_duplicate;
    QWidget* m_movieToggles;
    QWidget* m_focusFields;
    QVBoxLayout* m_kindBox;
    QWidget* m_kindFields = nullptr;
};
