/*
 * Keeps a list of rows in step with one domain of the project and sends edits back as a whole new
 * list. A change of items or selection leads to refresh(), which hands the items to the list; the
 * list calls back into row() and shape(), and both compare with what they last saw to skip work.
 * Edits run the other way, from a row's callback to the model, and show up again through the
 * observer. Callbacks name positions, so the icon drop, which waits for an upload, has to find its
 * item again.
 */
#include "ItemSection.h"

#include "DomainSelection.h"
#include "ItemList.h"
#include "SectionBlocks.h"

#include "look/Tokens.h"
#include "look/ToneLabel.h"
#include "model/ProjectModel.h"
#include "services/IconDropStatus.h"
#include "services/IconDropUpload.h"
#include "services/JamfProConnections.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

ItemSection::ItemSection(ProjectModel& model, EditorState& editor, SidebarServices services, Domain domain,
                         const QString& name, QWidget* parent)
    : QWidget(parent), m_model(model), m_editor(editor), m_services(std::move(services)), m_domain(domain),
      m_name(name), m_status(new IconDropStatus(this)) {
    setObjectName(name + QStringLiteral("Section"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_list = new ItemList(
        {.row = [this](int i, const ConfigDict& item, QWidget* reuse) { return row(i, item, reuse); },
         .shape = [this](int i, const ConfigDict& item) { return shape(i, item); },
         .onMove = [this](const QList<int>& from, int to) { write(ItemList::applyMove(items(), from, to)); },
         .onDelete = [this](int i) { remove(i); },
         .onDuplicate = [this](int i) { duplicate(i); }},
        this);
    m_column->addWidget(m_list);
    m_statusLine = new ToneLabel(QString(), Tokens::help(), ToneLabel::secondary(), this);
    m_statusLine->setObjectName(name + QStringLiteral(".dropStatus"));
    m_statusLine->setWordWrap(true);
    m_statusLine->hide();
    m_column->addWidget(m_statusLine);
    connect(m_status, &IconDropStatus::changed, this, &ItemSection::updateStatus);
    // No refresh() here: building rows needs look(), which is pure virtual until the subclass is
    // constructed.
    DomainSelection::observe(model, editor, domain, this, [this] { refresh(); });
}

std::optional<int> ItemSection::selection() const {
    return DomainSelection::selected(m_editor, m_domain);
}

void ItemSection::select(std::optional<int> index) {
    DomainSelection::select(m_editor, m_domain, index);
}

QList<ConfigDict> ItemSection::items() const {
    return m_model.items(m_domain);
}

void ItemSection::write(const QList<ConfigDict>& list) {
    m_model.setItems(list, m_domain);
}

void ItemSection::apply(const ItemListEdits::Result& edit) {
    if (!edit.changed)
        return;
    // The new selection counts positions in edit.items, so the list has to be in the model before
    // the index is set.
    write(edit.items);
    select(edit.selection);
}

void ItemSection::remove(int index) {
    apply(ItemListEdits::removed(items(), index, selection()));
}

void ItemSection::move(int index, int delta) {
    apply(ItemListEdits::movedBy(items(), index, delta, selection()));
}

QCoro::Task<> ItemSection::dropIcon(QString filePath, int index) {
    // Kept for relocate(), since the index alone may name another item after the upload. If the
    // drop was on item 2 and one is inserted above it meanwhile, the icon belongs to item 3.
    const QList<ConfigDict> before = items();
    if (index < 0 || index >= before.size())
        co_return;
    // The section can be destroyed while the coroutine is suspended, so this guard is tested
    // before any member is used again.
    QPointer<ItemSection> self(this);
    if (!m_services.connections) {
        m_status->fail(QStringLiteral("Icon upload needs a Jamf Pro connection"));
        co_return;
    }
    const std::optional<QString> url = co_await IconDropUpload::uploadDroppedIcon(
        filePath, &m_model, m_status, true, *m_services.connections, *m_services.pickers.library);
    if (!self || !url)
        co_return;
    // Read afresh: writing `before` back would undo edits made during the upload.
    QList<ConfigDict> now = items();
    const int at = relocate(before, index, now);
    if (at < 0 || at >= now.size()) {
        m_status->fail(QStringLiteral("The item changed while the icon was uploading; icon not applied."));
        co_return;
    }
    now[at].set(QStringLiteral("icon"), ConfigValue(*url));
    write(now);
}

QWidget* ItemSection::row(int index, const ConfigDict& item, QWidget* reuse) {
    const int count = m_rowCount;
    // First and last are part of the comparison because they decide which move callbacks exist.
    // When a fourth item is appended, row 2 stops being last and is rebuilt to gain its move down.
    Shown shown{item, selection() == index, index == 0, index == count - 1, m_model.target()};
    if (m_shown.size() <= index)
        m_shown.resize(index + 1);
    // The row's callbacks name only its position, which the reused row keeps.
    if (qobject_cast<ItemRow*>(reuse) && m_shown[index] == shown)
        return reuse;
    m_shown[index] = std::move(shown);
    ItemRow::Data data = look(item);
    data.isSelected = m_shown[index].selected;
    data.onSelect = [this, index] { select(index); };
    data.onRemove = [this, index] { remove(index); };
    data.onDropImage = [this, index](const QString& file) { dropIcon(file, index); };
    // A null callback marks a move that is impossible: of three rows, row 0 has no move up and row
    // 2 no move down, and a lone row has neither.
    data.onMoveUp = index >= 1 ? std::function<void()>([this, index] { move(index, -1); }) : nullptr;
    data.onMoveDown = index < count - 1 ? std::function<void()>([this, index] { move(index, 1); }) : nullptr;
    QWidget* made = SectionBlocks::row(reuse, std::move(data), m_list);
    made->setObjectName(m_name + QStringLiteral(".row.") + QString::number(index));
    return made;
}

int ItemSection::shape(int index, const ConfigDict& item) {
    if (m_shapes.size() <= index)
        m_shapes.resize(index + 1);
    Shape& known = m_shapes[index];
    if (!known.shape || known.target != m_model.target() || known.item != item) {
        const ItemRow::Data data = look(item);
        // One bit for each line that can come or go, so equal numbers mean the same lines. A card
        // with title and subtitle, no warning and no badge gives 8; with a badge and a warning but
        // no subtitle it gives 1 | 2 = 3.
        known = {item, m_model.target(),
                 int(data.subtitle.isEmpty()) | int(data.proOnlyWarning) << 1 |
                     int(data.title.isEmpty()) << 2 | int(data.badgeText.isEmpty()) << 3};
    }
    return *known.shape;
}

void ItemSection::refresh() {
    const QList<ConfigDict> list = items();
    // Set before the list gets its items, as row() reads it to tell which row is last.
    m_rowCount = int(list.size());
    m_shown.resize(std::min(m_shown.size(), list.size()));
    m_shapes.resize(std::min(m_shapes.size(), list.size()));
    m_list->setItems(list);
}

void ItemSection::updateStatus() {
    SectionBlocks::showDropStatus(m_statusLine, *m_status);
}
