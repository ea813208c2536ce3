#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <variant>

class ConfigDict;
class ConfigValue;
using ConfigArray = QList<ConfigValue>;

// One property-list value. Arrays and dictionaries are held behind shared,
// immutable storage so copies are cheap and never alias: a change is always
// "read, change the copy, store it back".
class ConfigValue {
public:
    enum class Kind : quint8 { string, boolean, integer, real, date, data, array, dict };

    ConfigValue(); // the empty string
    ConfigValue(const QString& s);
    ConfigValue(QString&& s);
    ConfigValue(const char* utf8);
    ConfigValue(bool b);
    ConfigValue(int i);
    ConfigValue(qint64 i);
    ConfigValue(double r);
    ConfigValue(const QDateTime& d);
    ConfigValue(const QByteArray& bytes);
    ConfigValue(const ConfigArray& array);
    ConfigValue(ConfigArray&& array);
    ConfigValue(const ConfigDict& dict);
    ConfigValue(ConfigDict&& dict);

    static ConfigValue strings(const QStringList& texts);
    static ConfigValue dicts(const QList<ConfigDict>& dicts);

    Kind kind() const { return Kind(m_v.index()); }
    bool isString() const { return kind() == Kind::string; }
    bool isBool() const { return kind() == Kind::boolean; }
    bool isInt() const { return kind() == Kind::integer; }
    bool isReal() const { return kind() == Kind::real; }
    bool isDate() const { return kind() == Kind::date; }
    bool isData() const { return kind() == Kind::data; }
    bool isArray() const { return kind() == Kind::array; }
    bool isDict() const { return kind() == Kind::dict; }

    // Typed payload access: the pointer forms give nullptr for another case,
    // the reference forms give an empty payload for another case.
    const QString* asString() const { return std::get_if<QString>(&m_v); }
    const bool* asBool() const { return std::get_if<bool>(&m_v); }
    const qint64* asInt() const { return std::get_if<qint64>(&m_v); }
    const double* asReal() const { return std::get_if<double>(&m_v); }
    const QDateTime* asDate() const { return std::get_if<QDateTime>(&m_v); }
    const QByteArray* asData() const { return std::get_if<QByteArray>(&m_v); }
    const ConfigArray* asArray() const;
    const ConfigDict* asDict() const;

    const QString& string() const;
    const ConfigArray& array() const;
    const ConfigDict& dict() const;

    // Interpretations (never fail).
    std::optional<qint64> intValue() const;
    QStringList stringList() const;
    std::optional<QString> displayString() const;
    bool isLocalizedDict() const;
    bool isLightDarkDict() const;
    // The platform property-list object (the dictionary form keeps no order).
    QVariant plistObject() const;

    friend bool operator==(const ConfigValue& a, const ConfigValue& b);
    friend bool operator!=(const ConfigValue& a, const ConfigValue& b) { return !(a == b); }

private:
    using ArrayPtr = std::shared_ptr<const ConfigArray>;
    using DictPtr = std::shared_ptr<const ConfigDict>;
    std::variant<QString, bool, qint64, double, QDateTime, QByteArray, ArrayPtr, DictPtr> m_v;
};

size_t qHash(const ConfigValue& value, size_t seed = 0);

// Converts a real toward zero; NaN gives none and out-of-range values clamp to
// the nearest 64-bit integer, so no input is undefined behaviour.
std::optional<qint64> realToInt(double r);
