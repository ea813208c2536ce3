#pragma once

#include "ItemEditor.h"
#include "editor/pickers/PickerContext.h"
#include "model/DictBinding.h"

#include "model/ActionKind.h"

#include <optional>

class ProjectModel;
class QVBoxLayout;
class SelectableText;

// The editor of one Setup Manager enrollment action (the element at `index`
// of the "enrollmentActions" dictionaries): "‹ All sections", a header with the
// action's icon and name, the kind picker ("action.kind", ItemEditor), the label, icon and
// tile colour every action has, then the fields of its kind. Every control
// writes straight into the project; an index past the end shows an empty
// unknown action whose writes are dropped. The back control asks for the
// section list with backRequested(); whoever shows the editor clears the
// selection.
class ActionEditor : public ItemEditor {
    Q_OBJECT
public:
    ActionEditor(ProjectModel& model, int index, const PickerContext& pickers, QWidget* parent = nullptr);

    int index() const { return m_index; }
    ActionKind kind() const;
    const DictBinding& action() const { return m_action; }

    // Rewrites the action for another kind: the old kind's own keys go, the
    // new defining key is set (in place when present, else last).
    void changeKind(ActionKind kind);
    // A custom trigger picked from Jamf Pro: sets "policy", and "label" too
    // while the label is empty or still "Jamf Policy".
    void pickTrigger(const QString& trigger);

    // The keys a kind owns, dropped when the action leaves it.
    static QStringList ownedKeys(ActionKind kind);
    static ConfigDict changedKind(const ConfigDict& action, ActionKind to);
    // "sudo " when requiresRoot is true, then the command and arguments.
    static QString commandPreview(const ConfigDict& action);
    // The named colours of the tile colour field, in menu order.
    static QStringList tileColorOptions();

private:
    void refresh();
    void buildKindFields();

    ProjectModel& m_model;
    int m_index;
    PickerContext m_pickers;
    DictBinding m_action;
    std::optional<ActionKind> m_shownKind;
    QVBoxLayout* m_kindLayout;
    QWidget* m_kindFields = nullptr;
    SelectableText* m_preview = nullptr;
};
