#include "DictArrayForm.h"

#include "SmallGlyphButton.h"
#include "SpecDisclosure.h"
#include "SpecFormView.h"
#include "look/DashedAddButton.h"
#include "model/DictBinding.h"

#include "model/ConfigDict.h"

#include <QVBoxLayout>

DictArrayForm::DictArrayForm(const KeySpec& spec, const KeySpecList& itemSpec, ValueBinding value,
                             Domain domain, const PickerContext& pickers, QWidget* parent)
    : QWidget(parent), m_spec(spec), m_itemSpec(itemSpec), m_value(std::move(value)), m_domain(domain),
      m_pickers(pickers), m_items(new QVBoxLayout),
      m_add(new DashedAddButton(QStringLiteral("+ Add ") + spec.title.toLower() + QStringLiteral(" item"),
                                this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_items->setContentsMargins(0, 0, 0, 0);
    m_items->setSpacing(6);
    column->addLayout(m_items);
    column->addWidget(m_add, 0, Qt::AlignLeft);
    connect(m_add, &QPushButton::clicked, this, [this] {
        ConfigArray array = elements();
        array.append(ConfigValue(ConfigDict()));
        write(array);
    });
    m_value.observe(this, [this] { refresh(); });
    refresh();
}

QString DictArrayForm::summary(const ConfigValue& element, const KeySpecList& itemSpec) {
    if (!element.isDict())
        return QString();
    for (const KeySpec& field : itemSpec) {
        const ConfigValue* v = element.dict().find(field.key);
        const std::optional<QString> text = v ? v->displayString() : std::nullopt;
        if (text && !text->isEmpty())
            return *text;
    }
    return QStringLiteral("(empty)");
}

ConfigArray DictArrayForm::elements() const {
    const std::optional<ConfigValue> value = m_value.get();
    return value && value->isArray() ? value->array() : ConfigArray();
}

void DictArrayForm::write(const ConfigArray& array) {
    m_value.set(array.isEmpty() ? std::nullopt : std::optional<ConfigValue>(ConfigValue(array)));
}

void DictArrayForm::refresh() {
    const ConfigArray array = elements();
    while (m_groups.size() > array.size()) {
        SpecDisclosure* gone = m_groups.takeLast();
        gone->hide();
        gone->deleteLater();
    }
    while (m_groups.size() < array.size()) {
        const int index = int(m_groups.size());
        // The item's own dictionary as the root of its form.
        const ValueBinding outer = m_value;
        auto read = [outer, index]() {
            const std::optional<ConfigValue> v = outer.get();
            if (v && v->isArray() && index < v->array().size() && v->array().at(index).isDict())
                return v->array().at(index).dict();
            return ConfigDict();
        };
        auto store = [this, outer, index](const ConfigDict& dict) {
            const std::optional<ConfigValue> v = outer.get();
            if (!v || !v->isArray() || index >= v->array().size())
                return;
            ConfigArray array = v->array();
            array[index] = ConfigValue(dict);
            write(array);
        };
        const DictBinding item(read, store, [outer](QObject* receiver, std::function<void()> changed) {
            return outer.observe(receiver, std::move(changed));
        });
        auto* remove = new SmallGlyphButton(QStringLiteral("xmark"), QStringLiteral("Remove"));
        const KeySpecList fields = m_itemSpec;
        const Domain domain = m_domain;
        const PickerContext pickers = m_pickers;
        auto* group = new SpecDisclosure(
            QString(), std::nullopt, remove,
            [=](QWidget* p) -> QWidget* { return new SpecFormView(domain, fields, item, pickers, {}, p); },
            this);
        connect(remove, &QPushButton::clicked, this, [this, index] {
            ConfigArray now = elements();
            if (index < now.size()) {
                now.removeAt(index);
                write(now);
            }
        });
        m_items->addWidget(group);
        m_groups.append(group);
    }
    for (int i = 0; i < array.size(); ++i)
        m_groups.at(i)->setTitle(QString::number(i + 1) + QStringLiteral(". ") +
                                 summary(array.at(i), m_itemSpec));
}
