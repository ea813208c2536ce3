#pragma once

#include "model/ConfigValue.h"

#include <QMetaObject>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// A two-way binding to the optional value of one key; none means the key is
// absent and writing none removes it. Made with DictBinding::value(); the
// field views take one each.
class ValueBinding {
public:
    using Getter = std::function<std::optional<ConfigValue>()>;
    using Setter = std::function<void(const std::optional<ConfigValue>&)>;
    using Observer = std::function<QMetaObject::Connection(QObject* receiver, std::function<void()> changed)>;

    ValueBinding() = default;
    // `keyPath` names the key as a save names it ("enrollmentActions[2].label"), for
    // a field's refusal of what it cannot store; empty when the binding has no key.
    ValueBinding(Getter get, Setter set, Observer observe, QString keyPath = {});

    const QString& keyPath() const { return m_keyPath; }
    // The key path of what a text field writes: the key, and the entry it shows of a
    // localized or light/dark dictionary ("title.en").
    QString textKeyPath() const;

    std::optional<ConfigValue> get() const;
    void set(const std::optional<ConfigValue>& value) const;
    QMetaObject::Connection observe(QObject* receiver, std::function<void()> changed) const;

    // The text binding of text fields. Reads a string's text, else the value's
    // display string, else the empty text.
    QString text() const;
    // Writes the text as a string; the empty text removes the key unless
    // `keepEmpty`. Over a localized or light/dark dictionary only the entry the
    // field shows is replaced (or, when cleared, removed; the key goes with the
    // last entry), so the other languages or appearance survive.
    void setText(const QString& text, bool keepEmpty) const;

    // The key of the dictionary entry a text field shows for `value`: "light"
    // (else "dark") of a light/dark dictionary, "en" (else the first key) of a
    // localized one; none for every other value.
    static std::optional<QString> shownEntry(const std::optional<ConfigValue>& value);

private:
    Getter m_get;
    Setter m_set;
    Observer m_observe;
    QString m_keyPath;
};
