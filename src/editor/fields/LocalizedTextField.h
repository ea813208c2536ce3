#pragma once

#include "model/ValueBinding.h"

#include <QHash>
#include <QWidget>

class FieldChrome;
class ToggleSwitch;
class QWidget;

// A text the outside tool shows in the user's language: a plain string (the
// English text) or a dictionary from language code to text. Collapsed, one
// field edits the English text ("localized." + title); the "Localize" switch
// ("localize." + title) shows one field per supported language
// ("localized." + title + "." + code). The stored shape follows the content:
// English alone is a string, more is a dictionary, nothing removes the key;
// codes outside the list are kept through edits.
class LocalizedTextField : public QWidget {
    Q_OBJECT
public:
    LocalizedTextField(const QString& title, ValueBinding value, const QString& placeholder = QString(),
                       QWidget* parent = nullptr);

    static const QStringList& languages();
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    ToggleSwitch* localizeSwitch() const { return m_switch; }

    // The stored text of a language ("" when there is none).
    QString text(const QString& code) const;
    // The value after writing `text` for `code` into `value`.
    static std::optional<ConfigValue> written(const std::optional<ConfigValue>& value, const QString& code,
                                              const QString& text);

private:
    void refresh();
    void set(const QString& code, const QString& text);

    QString m_title;
    ValueBinding m_value;
    bool m_expanded = false;
    ToggleSwitch* m_switch;
    FieldChrome* m_single;
    QWidget* m_list;
    QHash<QString, FieldChrome*> m_rows;
};
