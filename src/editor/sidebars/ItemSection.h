#pragma once

#include "ItemListEdits.h"
#include "ItemRow.h"
#include "SidebarServices.h"

#include "model/ConfigDict.h"
#include "model/Domain.h"
#include "model/MDMTarget.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class EditorState;
class IconDropStatus;
class ItemList;
class ProjectModel;
class QVBoxLayout;
class ToneLabel;

// What the Actions and Steps sections share: the items of one domain as
// reorderable rows ("<name>.row." + index) that follow the project and update
// in place, the status line of icon drops ("<name>.dropStatus", one status
// object for the section's life), and the list edits that write the whole
// list back with the selection that goes with them (the editor state's
// selected action or step, by domain). A section adds its own blocks under
// the status line, tells how a row looks, what duplicating makes and how a
// dropped-on item is found again after an upload, and calls refresh() once
// it is built.
class ItemSection : public QWidget {
    Q_OBJECT
public:
    ItemList* list() const { return m_list; }
    IconDropStatus* dropStatus() const { return m_status; }

    void remove(int index);
    void move(int index, int delta);
    // Uploads a dropped image and makes it the icon of the item it was
    // dropped on, wherever relocate() finds it now; gone means not applied,
    // which the status line says.
    QCoro::Task<> dropIcon(QString filePath, int index);

protected:
    ItemSection(ProjectModel& model, EditorState& editor, SidebarServices services, Domain domain,
                const QString& name, QWidget* parent);

    // How the row of `item` looks: everything of ItemRow::Data but the selection and the actions.
    virtual ItemRow::Data look(const ConfigDict& item) const = 0;
    virtual void duplicate(int index) = 0;
    // Where the item at `index` of `before` is in `now`, or -1.
    virtual int relocate(const QList<ConfigDict>& before, int index, const QList<ConfigDict>& now) const = 0;

    std::optional<int> selection() const;
    void select(std::optional<int> index);
    QList<ConfigDict> items() const;
    void write(const QList<ConfigDict>& items);
    // Writes an edit's items and selection, when it changed anything.
    void apply(const ItemListEdits::Result& edit);
    void refresh();
    QVBoxLayout* column() const { return m_column; }

    ProjectModel& m_model;
    EditorState& m_editor;
    SidebarServices m_services;

private:
    QWidget* row(int index, const ConfigDict& item, QWidget* reuse);
    // Rows of one shape are of one height: which lines of the card show.
    int shape(int index, const ConfigDict& item);
    void updateStatus();

    // What a row was last built from, besides its position: a row whose item,
    // selection, neighbours and target are the same is left as it is, so a
    // change to one of thousands of items updates one row.
    struct Shown {
        ConfigDict item;
        bool selected = false;
        bool first = false;
        bool last = false;
        MDMTarget target = MDMTarget::jamfPro;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    Domain m_domain;
    QString m_name;
    QVBoxLayout* m_column;
    ItemList* m_list;
    IconDropStatus* m_status;
    ToneLabel* m_statusLine;
    // What an item's shape was worked out from.
    struct Shape {
        ConfigDict item;
        MDMTarget target = MDMTarget::jamfPro;
        std::optional<int> shape;
    };

    int m_rowCount = 0;
    QList<Shown> m_shown;
    QList<Shape> m_shapes;
};
