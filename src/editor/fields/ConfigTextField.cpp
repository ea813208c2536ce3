#include "ConfigTextField.h"

#include "BoundText.h"
#include "look/FieldChrome.h"
#include "look/FieldHeader.h"
#include "look/HelpText.h"

#include <QVBoxLayout>

ConfigTextField::ConfigTextField(const QString& title, ValueBinding value, Options options, QWidget* parent)
    : QWidget(parent), m_title(title), m_value(std::move(value)), m_options(std::move(options)),
      m_header(new FieldHeader(title, m_options.note, this)), m_field(new FieldChrome(m_options.mono, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_header);
    m_field->setObjectName(QStringLiteral("field.") + title);
    m_field->setPlaceholderText(m_options.placeholder);
    column->addWidget(m_field);
    if (m_options.help)
        column->addWidget(new HelpText(*m_options.help, this));
    bindText(m_field, m_value, m_options.keepEmpty);
}
