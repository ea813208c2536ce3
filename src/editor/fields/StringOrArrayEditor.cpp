#include "StringOrArrayEditor.h"

#include "QuickAddPill.h"
#include "StringListEditor.h"
#include "StringOrArray.h"
#include "editor/pickers/WrapLayout.h"
#include "look/HelpText.h"

#include <QLayout>
#include <QVBoxLayout>

StringOrArrayEditor::StringOrArrayEditor(const QString& title, ValueBinding value, Options options,
                                         QWidget* parent)
    : QWidget(parent), m_value(std::move(value)), m_options(std::move(options)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The list sees an array; what is stored keeps the key's own form.
    const ValueBinding stored = m_value;
    const ValueBinding listValue(
        [stored]() -> std::optional<ConfigValue> {
            const QStringList list = stored.get() ? stored.get()->stringList() : QStringList();
            return list.isEmpty() ? std::nullopt : std::optional<ConfigValue>(ConfigValue::strings(list));
        },
        [stored](const std::optional<ConfigValue>& written) {
            stored.set(StringOrArray::write(written ? written->stringList() : QStringList(), stored.get()));
        },
        [stored](QObject* receiver, std::function<void()> changed) {
            return stored.observe(receiver, std::move(changed));
        });
    m_list = new StringListEditor(title, listValue,
                                  {.placeholder = m_options.placeholder,
                                   .mono = m_options.mono,
                                   .reorderable = true,
                                   .addLabel = QStringLiteral("+ Add"),
                                   .firstIsDefault = m_options.firstIsDefault},
                                  this);
    column->addWidget(m_list);
    if (!m_options.quickAdd.isEmpty()) {
        m_pills = new QWidget(this);
        QLayout* wrap = new WrapLayout(4, m_pills);
        for (const Preset& preset : m_options.quickAdd) {
            auto* pill = new QuickAddPill(preset.title, preset.value, m_pills);
            wrap->addWidget(pill);
            m_pillFor.insert(preset.value, pill);
            const QString add = preset.value;
            connect(pill, &QPushButton::clicked, this,
                    [this, add] { m_value.set(StringOrArray::appending(add, m_value.get())); });
        }
        column->addWidget(m_pills);
    }
    if (m_options.help)
        column->addWidget(new HelpText(*m_options.help, this));
    m_value.observe(this, [this] { refresh(); });
    refresh();
}

QStringList StringOrArrayEditor::missingQuickAdds() const {
    const std::optional<ConfigValue> value = m_value.get();
    const QStringList list = value ? value->stringList() : QStringList();
    QStringList missing;
    for (const Preset& preset : m_options.quickAdd)
        if (!list.contains(preset.value))
            missing.append(preset.value);
    return missing;
}

void StringOrArrayEditor::refresh() {
    const std::optional<ConfigValue> value = m_value.get();
    const bool empty = !value || value->stringList().isEmpty();
    m_list->setNote(m_options.firstIsDefault && !empty
                        ? std::optional<QString>(QStringLiteral("first = default"))
                        : std::nullopt);
    if (!m_pills)
        return;
    const QStringList missing = missingQuickAdds();
    for (auto it = m_pillFor.cbegin(); it != m_pillFor.cend(); ++it)
        it.value()->setVisible(missing.contains(it.key()));
    m_pills->setVisible(!missing.isEmpty());
}
