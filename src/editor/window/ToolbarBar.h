#pragma once

#include "catalog_io/Preflight.h"

#include <QWidget>

class EditorState;
class InstallomatorCatalog;
class ProjectModel;
class QHBoxLayout;
class QLabel;
class QPushButton;
class SegmentedPicker;
class SetupChecklistDebugRunner;
class SetupManagerDebugRunner;

// The bar across the top of a project window: icon, path switcher, product
// and target pickers, the template buttons, the preflight summary, the
// active product's test-run menu and "Preflight & Export". Everything it
// shows comes from the model and the editor state; it keeps only what the
// last preflight found in each action, so a change to one action checks only
// that one again.
class ToolbarBar : public QWidget {
    Q_OBJECT
public:
    // `installomator`: the label catalogue the preflight summary reads.
    ToolbarBar(ProjectModel& model, EditorState& editor, SetupManagerDebugRunner& managerRunner,
               SetupChecklistDebugRunner& checklistRunner, const InstallomatorCatalog& installomator,
               QWidget* parent = nullptr);

    static constexpr int barHeight = 52;

    // The test-run menu shown now (DebugRunMenu or ChecklistDebugRunMenu).
    QWidget* debugMenu() const { return m_debugMenu; }
    // The window's path switcher, made and connected by whoever makes the window; it
    // stands after the application icon. Given once.
    void setPathSwitcher(QWidget* switcher);
    QWidget* pathSwitcher() const { return m_pathSwitcher; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void applySample();
    void applyBlank();
    void showTab();
    void updateSummary();

    ProjectModel& m_model;
    EditorState& m_editor;
    const InstallomatorCatalog& m_installomator;
    SetupManagerDebugRunner& m_managerRunner;
    SetupChecklistDebugRunner& m_checklistRunner;
    SegmentedPicker* m_product = nullptr;
    SegmentedPicker* m_target = nullptr;
    QLabel* m_summary = nullptr;
    Preflight::KeptFindings m_preflight;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_debugMenu = nullptr;
    QWidget* m_pathSwitcher = nullptr;
    int m_pathSwitcherSlot = 0;
};
