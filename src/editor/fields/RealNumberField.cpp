#include "RealNumberField.h"

#include "FieldInput.h"
#include "look/FieldChrome.h"

#include "model/TextTrim.h"

#include <QVBoxLayout>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#if defined(__APPLE__)
#include <xlocale.h>
#endif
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
    const std::string bytes = text.toStdString();
    // What strtod reads in the C locale, whatever the process's locale: hexadecimal
    // ("0x10", "0x1p-2") and a value too small for a double (read as 0) included, so the
    // field takes what the products' own readers take. A text is a number only when all
    // of it is read; an inner NUL stops the reading and so makes it none.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* end = nullptr;
    const double value = strtod_l(bytes.c_str(), &end, cLocale);
    if (end != bytes.c_str() + bytes.size() || !std::isfinite(value))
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
    if (!FieldInput::admit(m_field, m_value.keyPath(), typed)) {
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
