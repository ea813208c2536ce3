#include "KeyedDictForm.h"

#include "SmallGlyphButton.h"
#include "SpecDisclosure.h"
#include "SpecFormView.h"
#include "look/FieldChrome.h"

#include "look/LookButton.h"
#include "model/TextTrim.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

KeyedDictForm::KeyedDictForm(const KeySpec& spec, const KeySpecList& valueSpec, DictBinding root,
                             QStringList path, Domain domain, const PickerContext& pickers, QWidget* parent)
    : QWidget(parent), m_spec(spec), m_valueSpec(valueSpec), m_root(std::move(root)), m_path(std::move(path)),
      m_domain(domain), m_pickers(pickers), m_entries(new QVBoxLayout), m_name(new FieldChrome(true, this)),
      m_add(
          new LookButton(QStringLiteral("Add"), LookButton::Style::bordered, LookButton::Size::small, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_entries->setContentsMargins(0, 0, 0, 0);
    m_entries->setSpacing(8);
    column->addLayout(m_entries);
    auto* addRow = new QHBoxLayout;
    addRow->setSpacing(6);
    m_name->setObjectName(QStringLiteral("keyedDict.new.") + spec.key);
    m_name->setPlaceholderText(QStringLiteral("Add ") + spec.key + QStringLiteral("…"));
    m_add->setObjectName(QStringLiteral("keyedDict.add.") + spec.key);
    addRow->addWidget(m_name, 1);
    addRow->addWidget(m_add);
    column->addLayout(addRow);
    connect(m_name, &QLineEdit::textChanged, this, &KeyedDictForm::updateAddEnabled);
    connect(m_name, &QLineEdit::returnPressed, this, &KeyedDictForm::add);
    connect(m_add, &QPushButton::clicked, this, &KeyedDictForm::add);
    m_root.observe(this, [this] { refresh(); });
    refresh();
}

QStringList KeyedDictForm::childKeys() const {
    const std::optional<ConfigValue> value = m_root.get().pathAt(m_path);
    return value && value->isDict() ? value->dict().keys() : QStringList();
}

QString KeyedDictForm::trimmedName() const {
    return trimmedHorizontalSpace(m_name->text());
}

void KeyedDictForm::updateAddEnabled() {
    const QString name = trimmedName();
    m_add->setEnabled(!name.isEmpty() && !childKeys().contains(name));
}

void KeyedDictForm::add() {
    const QString name = trimmedName();
    if (name.isEmpty() || childKeys().contains(name))
        return;
    m_root.valueAt(m_path + QStringList{name}).set(ConfigValue(ConfigDict()));
    m_name->clear();
}

void KeyedDictForm::refresh() {
    const QStringList names = childKeys();
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        if (!names.contains(it.key())) {
            it.value()->hide();
            it.value()->deleteLater();
            it = m_groups.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        SpecDisclosure* group = m_groups.value(name);
        if (!group) {
            const QStringList entryPath = m_path + QStringList{name};
            auto* remove = new SmallGlyphButton(QStringLiteral("xmark"), QStringLiteral("Remove ") + name);
            const DictBinding root = m_root;
            const KeySpecList fields = m_valueSpec;
            const Domain domain = m_domain;
            const PickerContext pickers = m_pickers;
            group = new SpecDisclosure(
                name, std::nullopt, remove,
                [=](QWidget* p) -> QWidget* {
                    return new SpecFormView(domain, fields, root, pickers, entryPath, p);
                },
                this);
            connect(remove, &QPushButton::clicked, this,
                    [this, entryPath] { m_root.valueAt(entryPath).set(std::nullopt); });
            m_groups.insert(name, group);
        }
        if (m_entries->indexOf(group) != i) {
            m_entries->removeWidget(group);
            m_entries->insertWidget(i, group);
        }
    }
    updateAddEnabled();
}
