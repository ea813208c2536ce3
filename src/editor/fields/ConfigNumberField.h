#pragma once

#include "model/ValueBinding.h"

#include <QWidget>

#include <optional>

class FieldChrome;

// A whole number typed as text ("number." + title). The text is the user's
// draft: half-typed input ("-", "12a") stays as typed with the invalid border
// and writes nothing, so the stored integer keeps its last good value; a
// number is written as an integer on every keystroke; clearing removes the
// key, except for a `required` key (the defining key of an action), where an
// empty draft is invalid too and the key keeps its integer.
class ConfigNumberField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString placeholder{};
        std::optional<QString> help{};
        bool required = false;
    };

    ConfigNumberField(const QString& title, ValueBinding value, Options options, QWidget* parent = nullptr);

    FieldChrome* field() const { return m_field; }
    QString draft() const;

    // An optional sign and decimal digits within the signed 64-bit range; nothing else.
    static std::optional<qint64> parse(const QString& text);

private:
    QString current() const;
    void edited(const QString& text);
    void modelChanged();
    void updateInvalid();

    QString m_title;
    ValueBinding m_value;
    Options m_options;
    FieldChrome* m_field;
    std::optional<ConfigValue> m_seen;
};
