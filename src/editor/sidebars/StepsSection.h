#pragma once

#include "SidebarServices.h"

#include "model/ConfigDict.h"
#include "model/StepKind.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class EditorState;
class IconDropStatus;
class ItemList;
class ProjectModel;
class ToneLabel;

// The body of the "Steps" section of the Setup Checklist sidebar: the steps
// as reorderable rows ("steps.row." + index), the status line of icon drops
// ("steps.dropStatus"), one pill per kind ("newStep." + kind) and the step
// library ("checklistLibrary.item." + label). Rows follow the project and
// update in place; every change is written back as the whole list.
class StepsSection : public QWidget {
    Q_OBJECT
public:
    StepsSection(ProjectModel& model, EditorState& editor, SidebarServices services,
                 QWidget* parent = nullptr);

    ItemList* list() const { return m_list; }
    IconDropStatus* dropStatus() const { return m_status; }

    void remove(int index);
    void move(int index, int delta);
    // Uploads a dropped image and makes it the icon of the step it was dropped
    // on, found again by the identifier it had then, wherever it is now.
    QCoro::Task<> dropIcon(QString filePath, int index);

    static QString subtitle(const ConfigDict& step, std::optional<StepKind> kind);
    static QString rowTitle(const ConfigDict& step, std::optional<StepKind> kind);

private:
    QList<ConfigDict> items() const;
    void write(const QList<ConfigDict>& items);
    void refresh();
    QWidget* row(int index, const ConfigDict& item, QWidget* reuse);
    QWidget* newStepBlock();
    QWidget* libraryBlock();
    void updateStatus();

    ProjectModel& m_model;
    EditorState& m_editor;
    SidebarServices m_services;
    ItemList* m_list;
    IconDropStatus* m_status;
    ToneLabel* m_statusLine;
    int m_rowCount = 0;
};
