/*
 * Switches a sidebar between its sections and the editor of the selected item, and carries out the
 * menu commands on that item. Changes of items or selection run showFace(), which decides from the
 * checked selection alone which of the two is visible. Commands arrive over a shared bus and pass
 * the window test, the selection check and the tab check before they touch the model.
 */
#include "ItemSidebar.h"

#include "DomainSelection.h"
#include "ItemListEdits.h"

#include "model/ProjectModel.h"
#include "platform/NotificationBus.h"

#include <QVBoxLayout>

ItemSidebar::ItemSidebar(ProjectModel& model, EditorState& editor, SidebarServices services, Domain domain,
                         QWidget* parent)
    : QWidget(parent), m_model(model), m_editor(editor), m_services(std::move(services)), m_domain(domain) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    NotificationBus& bus = NotificationBus::shared();
    connect(&bus, &NotificationBus::duplicateSelectedItem, this, [this] {
        // The bus is shared by the whole application, so sidebars in other windows hear the
        // command too and have to ignore it.
        if (m_services.front(this))
            duplicateSelected();
    });
    connect(&bus, &NotificationBus::moveSelectedItemUp, this, [this] {
        if (m_services.front(this))
            moveSelected(-1);
    });
    connect(&bus, &NotificationBus::moveSelectedItemDown, this, [this] {
        if (m_services.front(this))
            moveSelected(1);
    });
}

void ItemSidebar::setSections(QWidget* sections) {
    // Set before showFace() can run, which uses the pointer unchecked.
    m_sections = sections;
    layout()->addWidget(sections);
    DomainSelection::observe(m_model, m_editor, m_domain, this, [this] { showFace(); });
    showFace();
}

bool ItemSidebar::onOwnTab() const {
    return m_model.activeTab() ==
           (m_domain == Domain::setupManager ? ProductTab::setupManager : ProductTab::setupChecklist);
}

std::optional<int> ItemSidebar::validSelection() const {
    const std::optional<int> selected = DomainSelection::selected(m_editor, m_domain);
    // The stored index can outlast its item: with four items 3 is valid, while 4 counts as no
    // selection.
    if (!selected || *selected < 0 || *selected >= m_model.itemCount(m_domain))
        return std::nullopt;
    return selected;
}

void ItemSidebar::clearSelection() {
    DomainSelection::select(m_editor, m_domain, std::nullopt);
}

void ItemSidebar::duplicateSelected() {
    const std::optional<int> selected = validSelection();
    if (selected && onOwnTab())
        duplicate(*selected);
}

void ItemSidebar::moveSelected(int delta) {
    const std::optional<int> selected = validSelection();
    if (!selected || !onOwnTab())
        return;
    const ItemListEdits::Result r = ItemListEdits::movedBy(m_model.items(m_domain), *selected, delta,
                                                           DomainSelection::selected(m_editor, m_domain));
    if (!r.changed)
        return;
    m_model.setItems(r.items, m_domain);
    DomainSelection::select(m_editor, m_domain, r.selection);
}

void ItemSidebar::showFace() {
    const std::optional<int> selected = validSelection();
    if (m_itemEditor && (!selected || m_editorIndex != *selected)) {
        m_itemEditor->hide();
        // Deletion is deferred because the change may come from a signal of this very editor,
        // which must be able to return first. Hiding it and clearing the pointer at once lets the
        // next step build its successor.
        m_itemEditor->deleteLater();
        m_itemEditor = nullptr;
    }
    if (selected && !m_itemEditor) {
        m_itemEditor = makeEditor(*selected);
        m_editorIndex = *selected;
        layout()->addWidget(m_itemEditor);
    }
    m_sections->setVisible(!m_itemEditor);
}
