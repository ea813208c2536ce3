#include "DockChoicesEditor.h"

#include "FieldSurface.h"
#include "IndexBadge.h"
#include "PickerBox.h"
#include "SmallGlyphButton.h"
#include "StringOrArray.h"

#include "look/DashedAddButton.h"
#include "look/Eyebrow.h"
#include "look/Tokens.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// One choice: badge, picker, move up, move down, remove.
class ChoiceRow : public FieldSurface {
public:
    explicit ChoiceRow(QWidget* parent)
        : FieldSurface([](bool dark) { return Tokens::panelBackground(dark); },
                       [](bool dark) { return Tokens::cardBorder(dark); }, 6, parent) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(8, 6, 8, 6);
        line->setSpacing(6);
        badge = new IndexBadge(this);
        line->addWidget(badge);
        picker = new PickerBox(this);
        picker->setFont(Tokens::field());
        line->addWidget(picker, 1);
        up = new SmallGlyphButton(QStringLiteral("arrowtriangle.up.fill"), QStringLiteral("Move up"), this);
        down = new SmallGlyphButton(QStringLiteral("arrowtriangle.down.fill"), QStringLiteral("Move down"),
                                    this);
        remove = new SmallGlyphButton(QStringLiteral("xmark"), QStringLiteral("Remove"), this);
        line->addWidget(up);
        line->addWidget(down);
        line->addWidget(remove);
    }

    void display(int position, int count, const QString& text) {
        setObjectName(QStringLiteral("dockChoice.row.") + QString::number(position));
        picker->setObjectName(QStringLiteral("dockChoice.") + QString::number(position));
        badge->set(position + 1, position == 0);
        up->setEnabled(position > 0);
        down->setEnabled(position < count - 1);
        const QSignalBlocker block(picker);
        picker->clear();
        bool known = false;
        for (const DockChoicesEditor::Choice& choice : DockChoicesEditor::choices())
            known = known || choice.value == text;
        // A text of its own stays selected and visible as it is stored.
        if (!known)
            picker->addItem(text, text);
        for (const DockChoicesEditor::Choice& choice : DockChoicesEditor::choices())
            picker->addItem(choice.title, choice.value);
        picker->setCurrentIndex(picker->findData(text));
    }

    IndexBadge* badge;
    QComboBox* picker;
    SmallGlyphButton* up;
    SmallGlyphButton* down;
    SmallGlyphButton* remove;
};

} // namespace

const QList<DockChoicesEditor::Choice>& DockChoicesEditor::choices() {
    static const QList<Choice> table{
        {QStringLiteral("keep"), QStringLiteral("keep — leave the Dock alone")},
        {QStringLiteral("add"), QStringLiteral("add — append recommended items")},
        {QStringLiteral("replace"), QStringLiteral("replace — recommended items only")},
    };
    return table;
}

DockChoicesEditor::DockChoicesEditor(ValueBinding value, QWidget* parent)
    : QWidget(parent), m_value(std::move(value)) {
    setObjectName(QStringLiteral("dockChoices"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new Eyebrow(QStringLiteral("Choices offered (first is preselected)"), this));
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(4);
    column->addLayout(m_rows);
    auto* add = new DashedAddButton(QStringLiteral("+ Add choice"), this);
    connect(add, &QPushButton::clicked, this, &DockChoicesEditor::add);
    column->addWidget(add, 0, Qt::AlignLeft);
    m_value.observe(this, [this] { refresh(); });
    refresh();
}

QStringList DockChoicesEditor::list() const {
    const std::optional<ConfigValue> v = m_value.get();
    return v ? v->stringList() : QStringList();
}

void DockChoicesEditor::write(const QStringList& list) {
    m_value.set(StringOrArray::write(list, m_value.get()));
}

void DockChoicesEditor::pick(int position, const QString& choice) {
    QStringList now = list();
    if (position < 0 || position >= now.size())
        return;
    now[position] = choice;
    write(now);
}

void DockChoicesEditor::move(int position, int delta) {
    QStringList now = list();
    const int to = position + delta;
    if (position < 0 || position >= now.size() || to < 0 || to >= now.size())
        return;
    now.swapItemsAt(position, to);
    write(now);
}

void DockChoicesEditor::remove(int position) {
    QStringList now = list();
    if (position < 0 || position >= now.size())
        return;
    now.removeAt(position);
    write(now);
}

void DockChoicesEditor::add() {
    QStringList now = list();
    QString next = QStringLiteral("add");
    for (const Choice& choice : choices()) {
        if (!now.contains(choice.value)) {
            next = choice.value;
            break;
        }
    }
    now.append(next);
    write(now);
}

void DockChoicesEditor::refresh() {
    const QStringList now = list();
    while (m_rowWidgets.size() > now.size()) {
        QWidget* row = m_rowWidgets.takeLast();
        m_rows->removeWidget(row);
        row->hide();
        row->setParent(nullptr); // out of the tree at once; its own click may still be running
        row->deleteLater();
    }
    while (m_rowWidgets.size() < now.size()) {
        const int position = int(m_rowWidgets.size());
        auto* row = new ChoiceRow(this);
        connect(row->picker, &QComboBox::activated, this,
                [this, row, position](int i) { pick(position, row->picker->itemData(i).toString()); });
        connect(row->up, &QPushButton::clicked, this, [this, position] { move(position, -1); });
        connect(row->down, &QPushButton::clicked, this, [this, position] { move(position, 1); });
        connect(row->remove, &QPushButton::clicked, this, [this, position] { remove(position); });
        m_rows->addWidget(row);
        m_rowWidgets.append(row);
    }
    for (int i = 0; i < now.size(); ++i)
        static_cast<ChoiceRow*>(m_rowWidgets.at(i))->display(i, int(now.size()), now.at(i));
}
