#pragma once

#include "model/ValueBinding.h"

#include <QWidget>

#include <optional>

class FieldChrome;

// The text field of a real-number key ("specReal.field"). The typed text is a
// draft: half-typed input ("-", "1.") stays and writes nothing; a finite number
// written with "." (exponent allowed, no blank before it) is stored as a real
// on every change unless it equals the stored number, so an integer 3 stays an
// integer while the text reads 3 or 3.0; clearing removes the key. The draft
// keeps the user's own form (2.50, 1e3) while it still means the stored
// number, and follows the model when another edit changes it.
class RealNumberField : public QWidget {
    Q_OBJECT
public:
    RealNumberField(ValueBinding value, const QString& placeholder, QWidget* parent = nullptr);

    FieldChrome* field() const { return m_field; }

    // A finite number in the C locale, all of the text, not starting with a blank.
    static std::optional<double> parse(const QString& text);
    // The field text of a stored number: whole numbers in the 64-bit range as
    // integers, others as the shortest text that reads back the same.
    static QString text(double number);
    // The placeholder of a default: the shortest text, a whole number with ".0".
    static QString placeholderFor(double number);
    // The stored value as a real: an integer converted, a real as it is.
    static std::optional<double> number(const std::optional<ConfigValue>& value);

private:
    void edited(const QString& text);
    void modelChanged();
    void updateInvalid();

    ValueBinding m_value;
    FieldChrome* m_field;
    std::optional<ConfigValue> m_seen;
};
