#pragma once

#include "model/ConfigDict.h"
#include "model/ConfigValue.h"
#include "platform/UserDefaults.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <optional>
#include <utility>

// The value types a user default can have: the property-list kinds, and a list
// of texts (stored as an array of strings).
template <typename T>
concept UserDefaultValue = std::same_as<T, QString> || std::same_as<T, bool> || std::same_as<T, qint64> ||
    std::same_as<T, double> || std::same_as<T, QDateTime> || std::same_as<T, QByteArray> ||
    std::same_as<T, QStringList> || std::same_as<T, ConfigArray> || std::same_as<T, ConfigDict>;

// One user default: the key it is stored under, the type of its value and the
// value it has while nothing of that type is stored. Each is declared once, in
// platform/Defaults.h, and read and written only through that declaration.
// Every operation works on the standard store unless given another (a test's,
// or the one a view was constructed with); the store's change signal per key
// tells observers about every write, whoever made it.
template <UserDefaultValue T> class UserDefault {
public:
    UserDefault(const char* key, T defaultValue)
        : m_key(QString::fromLatin1(key)), m_defaultValue(std::move(defaultValue)) {}

    const QString& key() const { return m_key; }
    const T& defaultValue() const { return m_defaultValue; }

    // What is stored when it has this type; none when the key is absent or holds
    // another type (a text is not a Boolean). A list of texts is an array whose
    // items that are not texts are skipped.
    std::optional<T> stored(const UserDefaults& store = UserDefaults::standard()) const {
        if constexpr (std::same_as<T, QString>)
            return store.string(m_key);
        else if constexpr (std::same_as<T, bool>)
            return store.boolean(m_key);
        else if constexpr (std::same_as<T, qint64>)
            return store.integer(m_key);
        else if constexpr (std::same_as<T, double>)
            return store.real(m_key);
        else if constexpr (std::same_as<T, QDateTime>)
            return store.date(m_key);
        else if constexpr (std::same_as<T, QByteArray>)
            return store.data(m_key);
        else if constexpr (std::same_as<T, QStringList>)
            return texts(store.array(m_key));
        else if constexpr (std::same_as<T, ConfigArray>)
            return store.array(m_key);
        else
            return store.dict(m_key);
    }

    // What is stored, else the default value.
    T value(const UserDefaults& store = UserDefaults::standard()) const {
        return stored(store).value_or(m_defaultValue);
    }

    // False when the store's file could not be written (the value is kept in memory).
    bool set(const T& value, UserDefaults& store = UserDefaults::standard()) const {
        if constexpr (std::same_as<T, QStringList>)
            return store.set(m_key, ConfigValue::strings(value));
        else
            return store.set(m_key, ConfigValue(value));
    }

    // Makes the default value apply again.
    bool remove(UserDefaults& store = UserDefaults::standard()) const { return store.remove(m_key); }

    // Calls `onChange` whenever the stored value changes, for as long as `context` lives.
    QMetaObject::Connection observe(const QObject* context, std::function<void()> onChange,
                                    UserDefaults& store = UserDefaults::standard()) const {
        return store.observe(m_key, context, std::move(onChange));
    }

private:
    static std::optional<QStringList> texts(const std::optional<ConfigArray>& array) {
        if (!array)
            return std::nullopt;
        QStringList out;
        for (const ConfigValue& item : *array)
            if (const QString* text = item.asString())
                out.append(*text);
        return out;
    }

    QString m_key;
    T m_defaultValue;
};
