#include "ConfigNumberField.h"

#include "FieldInput.h"
#include "look/FieldChrome.h"
#include "look/HelpText.h"

#include "look/Eyebrow.h"
#include "model/TextTrim.h"

#include <QVBoxLayout>

ConfigNumberField::ConfigNumberField(const QString& title, ValueBinding value, Options options,
                                     QWidget* parent)
    : QWidget(parent), m_title(title), m_value(std::move(value)), m_options(std::move(options)),
      m_field(new FieldChrome(false, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new Eyebrow(title, this));
    m_field->setObjectName(QStringLiteral("number.") + title);
    m_field->setPlaceholderText(m_options.placeholder);
    column->addWidget(m_field);
    if (m_options.help)
        column->addWidget(new HelpText(*m_options.help, this));
    m_seen = m_value.get();
    m_field->setText(current());
    updateInvalid();
    connect(m_field, &QLineEdit::textEdited, this, &ConfigNumberField::edited);
    m_value.observe(this, [this] { modelChanged(); });
}

QString ConfigNumberField::draft() const {
    return m_field->text();
}

std::optional<qint64> ConfigNumberField::parse(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    qsizetype digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-')))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        ++digits;
    }
    if (!digits)
        return std::nullopt;
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString ConfigNumberField::current() const {
    const std::optional<ConfigValue> value = m_value.get();
    const std::optional<qint64> n = value ? value->intValue() : std::nullopt;
    return n ? QString::number(*n) : QString();
}

void ConfigNumberField::edited(const QString& text) {
    updateInvalid();
    if (!FieldInput::admit(m_field, m_value.keyPath(), text)) {
        m_field->setInvalid(true);
        return;
    }
    const QString trimmed = trimmedSpacesAndTabs(text);
    const std::optional<ConfigValue> stored = m_value.get();
    if (trimmed.isEmpty()) {
        if (stored && !m_options.required)
            m_value.set(std::nullopt);
        return;
    }
    const std::optional<qint64> n = parse(trimmed);
    if (!n)
        return;
    if (!stored || stored->intValue() != n)
        m_value.set(ConfigValue(*n));
}

void ConfigNumberField::modelChanged() {
    // The whole configuration notifies; only a change of this key matters.
    const std::optional<ConfigValue> stored = m_value.get();
    if (stored == m_seen)
        return;
    m_seen = stored;
    const QString now = current();
    const QString typed = m_field->text();
    if (now == typed) {
        updateInvalid();
        return;
    }
    const std::optional<qint64> storedInt = stored ? stored->intValue() : std::nullopt;
    const std::optional<qint64> typedInt = parse(typed);
    const bool keep = typedInt ? typedInt == storedInt : !storedInt;
    if (!keep)
        m_field->setText(now);
    updateInvalid();
}

void ConfigNumberField::updateInvalid() {
    const QString trimmed = trimmedSpacesAndTabs(m_field->text());
    const bool invalid =
        trimmed.isEmpty() ? (m_options.required || !m_field->text().isEmpty()) : !parse(trimmed).has_value();
    m_field->setInvalid(invalid);
}
