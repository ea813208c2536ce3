#pragma once

#include "SidebarServices.h"

#include "catalog_io/InstallomatorLabel.h"
#include "model/ActionKind.h"
#include "model/ConfigDict.h"

#include <QCoroTask>
#include <QWidget>

class EditorState;
class FieldChrome;
class IconDropStatus;
class ItemList;
class ProjectModel;
class QVBoxLayout;
class ToneLabel;

// The body of the "Actions" section: the enrollment actions as reorderable
// rows, the status line of icon drops, blank actions by kind, Installomator
// labels by search ("actions.search") and the built-in action library. Rows
// are read from the project on every change and updated in place; every
// change is written back as the whole list.
class ActionsSection : public QWidget {
    Q_OBJECT
public:
    ActionsSection(ProjectModel& model, EditorState& editor, SidebarServices services,
                   QWidget* parent = nullptr);

    ItemList* list() const { return m_list; }
    IconDropStatus* dropStatus() const { return m_status; }

    void append(const ConfigDict& action);
    void remove(int index);
    void duplicateAction(int index);
    void move(int index, int delta);
    // Uploads a dropped image and makes it the icon of the action it was
    // dropped on, found again by its contents if it moved meanwhile.
    QCoro::Task<> dropIcon(QString filePath, int index);

    static QString subtitle(const ConfigDict& action, ActionKind kind);
    static QString rowTitle(const ConfigDict& action, ActionKind kind);
    static ConfigDict withAppInstallersIcon(const ConfigDict& action, const InstallomatorLabel& label,
                                            const std::optional<QList<AppInstallerTitle>>& titles);

private:
    QList<ConfigDict> items() const;
    void write(const QList<ConfigDict>& items);
    void refresh();
    QWidget* row(int index, const ConfigDict& item, QWidget* reuse);
    QWidget* newActionBlock();
    QWidget* searchBlock();
    QWidget* libraryBlock();
    void updateResults();
    void updateStatus();

    ProjectModel& m_model;
    EditorState& m_editor;
    SidebarServices m_services;
    ItemList* m_list;
    IconDropStatus* m_status;
    ToneLabel* m_statusLine;
    FieldChrome* m_search = nullptr;
    QWidget* m_results = nullptr;
    QVBoxLayout* m_resultsLayout = nullptr;
    bool m_askedForTitles = false;
    int m_rowCount = 0;
};
