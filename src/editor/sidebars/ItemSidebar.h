#pragma once

#include "SidebarServices.h"

#include "model/Domain.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class EditorState;
class ProjectModel;

// What both sidebars share: the accordion of sections, replaced by the
// editor of the selected item while a valid item of the domain is selected
// (a new editor when the selection moves to another item), and the Edit
// menu's Duplicate Item, Move Item Up and Move Item Down on that item,
// carried out in the front project window and on the domain's tab only.
class ItemSidebar : public QWidget {
    Q_OBJECT
public:
    void duplicateSelected();
    void moveSelected(int delta);

protected:
    ItemSidebar(ProjectModel& model, EditorState& editor, SidebarServices services, Domain domain,
                QWidget* parent);

    // Puts the accordion in place and shows the face the selection asks for;
    // called once, at the end of the sidebar's own constructor.
    void setSections(QWidget* sections);
    // The editor of the item at `index`; asking to go back clears the selection.
    virtual QWidget* makeEditor(int index) = 0;
    virtual void duplicate(int index) = 0;
    QWidget* itemEditor() const { return m_itemEditor; }
    void clearSelection();

    ProjectModel& m_model;
    EditorState& m_editor;
    SidebarServices m_services;

private:
    void showFace();
    bool onOwnTab() const;
    std::optional<int> validSelection() const;

    Domain m_domain;
    QWidget* m_sections = nullptr;
    QPointer<QWidget> m_itemEditor;
    int m_editorIndex = -1;
};
