#include "RealNumberField.h"

#include "FieldInput.h"
#include "look/FieldChrome.h"

#include "model/TextTrim.h"

#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

std::string shortest(double number) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

bool sameNumber(std::optional<double> a, std::optional<double> b) {
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

} // namespace

RealNumberField::RealNumberField(ValueBinding value, const QString& placeholder, QWidget* parent)
    : QWidget(parent), m_value(std::move(value)), m_field(new FieldChrome(false, this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_field->setObjectName(QStringLiteral("specReal.field"));
    m_field->setPlaceholderText(placeholder);
    column->addWidget(m_field);
    m_seen = m_value.get();
    const std::optional<double> stored = number(m_seen);
    m_field->setText(stored ? text(*stored) : QString());
    updateInvalid();
    connect(m_field, &QLineEdit::textEdited, this, &RealNumberField::edited);
    m_value.observe(this, [this] { modelChanged(); });
}

std::optional<double> RealNumberField::parse(const QString& text) {
    if (text.isEmpty() || isBlank(text.front()))
        return std::nullopt;
    std::string bytes = text.toStdString();
    // strtod takes a leading plus; from_chars does not.
    if (bytes.size() > 1 && bytes.front() == '+' && bytes[1] != '-' && bytes[1] != '+')
        bytes.erase(0, 1);
    double value = 0;
    const auto result = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (result.ec != std::errc() || result.ptr != bytes.data() + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString RealNumberField::text(double number) {
    const double rounded = std::round(number);
    if (rounded == number && number >= -9.2233720368547758e18 && number < 9.2233720368547758e18)
        return QString::number(qint64(number));
    return QString::fromStdString(shortest(number));
}

QString RealNumberField::placeholderFor(double number) {
    const std::string s = shortest(number);
    if (s.find_first_of(".en") == std::string::npos)
        return QString::fromStdString(s + ".0");
    return QString::fromStdString(s);
}

std::optional<double> RealNumberField::number(const std::optional<ConfigValue>& value) {
    if (!value)
        return std::nullopt;
    if (const qint64* i = value->asInt())
        return double(*i);
    if (const double* r = value->asReal())
        return *r;
    return std::nullopt;
}

void RealNumberField::edited(const QString& typed) {
    updateInvalid();
    if (!FieldInput::admit(m_field, QStringLiteral("real"), typed)) {
        m_field->setInvalid(true);
        return;
    }
    const QString trimmed = trimmedHorizontalSpace(typed);
    const std::optional<ConfigValue> stored = m_value.get();
    if (trimmed.isEmpty()) {
        if (stored)
            m_value.set(std::nullopt);
        return;
    }
    const std::optional<double> v = parse(trimmed);
    if (!v)
        return;
    if (sameNumber(number(stored), v))
        return;
    m_value.set(ConfigValue(*v));
}

void RealNumberField::modelChanged() {
    const std::optional<ConfigValue> stored = m_value.get();
    if (stored == m_seen)
        return;
    m_seen = stored;
    const std::optional<double> now = number(stored);
    if (!sameNumber(parse(m_field->text()), now))
        m_field->setText(now ? text(*now) : QString());
    updateInvalid();
}

void RealNumberField::updateInvalid() {
    const QString draft = m_field->text();
    m_field->setInvalid(!draft.isEmpty() && !parse(trimmedHorizontalSpace(draft)));
}
