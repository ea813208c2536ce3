#include "ConfigToggle.h"

#include "look/HelpText.h"
#include "look/WrappingCheckBox.h"

#include "look/Tokens.h"

#include <QCheckBox>
#include <QVBoxLayout>

ConfigToggle::ConfigToggle(const QString& title, ValueBinding value, bool defaultValue,
                           const std::optional<QString>& help, QWidget* parent)
    : QWidget(parent), m_value(std::move(value)), m_default(defaultValue),
      m_box(new WrappingCheckBox(title, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_box->setObjectName(QStringLiteral("toggle.") + title);
    m_box->setFont(Tokens::field());
    column->addWidget(m_box);
    if (help) {
        auto* line = new HelpText(*help, this);
        line->setContentsMargins(20, 0, 0, 0);
        column->addWidget(line);
    }
    connect(m_box, &QCheckBox::clicked, this, [this](bool on) { m_value.set(ConfigValue(on)); });
    m_value.observe(this, [this] { refresh(); });
    refresh();
}

void ConfigToggle::refresh() {
    const std::optional<ConfigValue> value = m_value.get();
    const bool* stored = value ? value->asBool() : nullptr;
    const bool on = stored ? *stored : m_default;
    if (m_box->isChecked() != on)
        m_box->setChecked(on);
}
