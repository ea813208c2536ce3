#include "ConfigPicker.h"

#include "PickerBox.h"

#include "look/Eyebrow.h"
#include "look/Tokens.h"

#include <QComboBox>
#include <QVBoxLayout>

ConfigPicker::ConfigPicker(const QString& title, ValueBinding value, QList<Option> options, Options settings,
                           QWidget* parent)
    : QWidget(parent), m_value(std::move(value)), m_options(std::move(options)),
      m_settings(std::move(settings)), m_combo(new PickerBox(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (m_settings.showsTitle)
        column->addWidget(new Eyebrow(title, this));
    m_combo->setObjectName(m_settings.identifier.value_or(QStringLiteral("picker.") + title));
    m_combo->setFont(Tokens::field());
    if (m_settings.emptyTitle)
        m_combo->addItem(*m_settings.emptyTitle, QString());
    for (const Option& option : m_options)
        m_combo->addItem(option.title, option.value);
    column->addWidget(m_combo);
    connect(m_combo, &QComboBox::activated, this, &ConfigPicker::chosen);
    m_value.observe(this, [this] { refresh(); });
    refresh();
}

QList<ConfigPicker::Option> ConfigPicker::plain(const QStringList& values) {
    QList<Option> options;
    for (const QString& v : values)
        options.append({v, v});
    return options;
}

QString ConfigPicker::selection() const {
    const std::optional<ConfigValue> value = m_value.get();
    if (value && value->isString())
        return value->string();
    if (m_settings.emptyTitle)
        return QString();
    if (m_settings.defaultValue)
        return *m_settings.defaultValue;
    return m_options.isEmpty() ? QString() : m_options.first().value;
}

void ConfigPicker::refresh() {
    const QString wanted = selection();
    const int index = m_combo->findData(wanted);
    if (index >= 0) {
        if (m_combo->currentIndex() != index)
            m_combo->setCurrentIndex(index);
        return;
    }
    // A value this list does not offer: shown as it is, nothing chosen.
    m_combo->setCurrentIndex(-1);
    m_combo->setPlaceholderText(wanted);
}

void ConfigPicker::chosen(int index) {
    const QString picked = m_combo->itemData(index).toString();
    m_value.set(picked.isEmpty() ? std::nullopt : std::optional<ConfigValue>(ConfigValue(picked)));
}
