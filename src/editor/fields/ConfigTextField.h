#pragma once

#include "model/ValueBinding.h"

#include <QWidget>

#include <optional>

class FieldChrome;
class FieldHeader;

// One line of text bound to one key: the title row (with an optional note),
// the text field ("field." + title) and an optional help line.
//
//   new ConfigTextField("Title", config.value("title"));
//   new ConfigTextField("Command", action.value("shell"), {.mono = true, .keepEmpty = true});
//
// The field shows the key's text on every model change and writes only what
// the user types; an emptied field removes the key unless `keepEmpty`.
class ConfigTextField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString placeholder{};
        bool mono = false;
        std::optional<QString> help{};
        std::optional<QString> note{};
        bool keepEmpty = false;
    };

    ConfigTextField(const QString& title, ValueBinding value, Options options, QWidget* parent = nullptr);
    ConfigTextField(const QString& title, ValueBinding value, QWidget* parent = nullptr)
        : ConfigTextField(title, std::move(value), Options{}, parent) {}

    FieldChrome* field() const { return m_field; }
    FieldHeader* header() const { return m_header; }

private:
    QString m_title;
    ValueBinding m_value;
    Options m_options;
    FieldHeader* m_header;
    FieldChrome* m_field;
};
