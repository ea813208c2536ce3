#include "ConfigValue.h"

#include "ConfigDict.h"

#include <QHashFunctions>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <limits>

namespace {
const QString& emptyString() {
    static const QString s;
    return s;
}
const ConfigArray& emptyArray() {
    static const ConfigArray a;
    return a;
}
const ConfigDict& emptyDict() {
    static const ConfigDict d;
    return d;
}
} // namespace

ConfigValue::ConfigValue() : m_v(QString()) {}
ConfigValue::ConfigValue(const QString& s) : m_v(s) {}
ConfigValue::ConfigValue(QString&& s) : m_v(std::move(s)) {}
ConfigValue::ConfigValue(const char* utf8) : m_v(QString::fromUtf8(utf8)) {}
ConfigValue::ConfigValue(bool b) : m_v(b) {}
ConfigValue::ConfigValue(int i) : m_v(qint64(i)) {}
ConfigValue::ConfigValue(qint64 i) : m_v(i) {}
ConfigValue::ConfigValue(double r) : m_v(r) {}
ConfigValue::ConfigValue(const QDateTime& d) : m_v(d) {}
ConfigValue::ConfigValue(const QByteArray& bytes) : m_v(bytes) {}
ConfigValue::ConfigValue(const ConfigArray& array) : m_v(std::make_shared<const ConfigArray>(array)) {}
ConfigValue::ConfigValue(ConfigArray&& array) : m_v(std::make_shared<const ConfigArray>(std::move(array))) {}
ConfigValue::ConfigValue(const ConfigDict& dict) : m_v(std::make_shared<const ConfigDict>(dict)) {}
ConfigValue::ConfigValue(ConfigDict&& dict) : m_v(std::make_shared<const ConfigDict>(std::move(dict))) {}

ConfigValue ConfigValue::strings(const QStringList& texts) {
    ConfigArray a;
    a.reserve(texts.size());
    for (const QString& t : texts)
        a.append(ConfigValue(t));
    return ConfigValue(std::move(a));
}

ConfigValue ConfigValue::dicts(const QList<ConfigDict>& dicts) {
    ConfigArray a;
    a.reserve(dicts.size());
    for (const ConfigDict& d : dicts)
        a.append(ConfigValue(d));
    return ConfigValue(std::move(a));
}

const ConfigArray* ConfigValue::asArray() const {
    auto p = std::get_if<ArrayPtr>(&m_v);
    return p ? p->get() : nullptr;
}

const ConfigDict* ConfigValue::asDict() const {
    auto p = std::get_if<DictPtr>(&m_v);
    return p ? p->get() : nullptr;
}

const QString& ConfigValue::string() const {
    auto p = asString();
    return p ? *p : emptyString();
}

const ConfigArray& ConfigValue::array() const {
    auto p = asArray();
    return p ? *p : emptyArray();
}

const ConfigDict& ConfigValue::dict() const {
    auto p = asDict();
    return p ? *p : emptyDict();
}

std::optional<qint64> realToInt(double r) {
    if (std::isnan(r))
        return std::nullopt;
    // 2^63 is exactly representable; anything at or beyond it would overflow.
    constexpr double limit = 9223372036854775808.0;
    if (r >= limit)
        return std::numeric_limits<qint64>::max();
    if (r < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(r));
}

std::optional<qint64> ConfigValue::intValue() const {
    if (auto i = asInt())
        return *i;
    if (auto r = asReal())
        return realToInt(*r);
    return std::nullopt;
}

QStringList ConfigValue::stringList() const {
    if (auto s = asString())
        return {*s};
    QStringList out;
    if (auto a = asArray()) {
        for (const ConfigValue& v : *a)
            if (auto s = v.asString())
                out.append(*s);
    }
    return out;
}

std::optional<QString> ConfigValue::displayString() const {
    if (auto s = asString())
        return *s;
    auto d = asDict();
    if (!d)
        return std::nullopt;
    if (isLightDarkDict()) {
        if (auto light = d->find(QStringLiteral("light")))
            if (auto text = light->displayString())
                return text;
        if (auto dark = d->find(QStringLiteral("dark")))
            return dark->displayString();
        return std::nullopt;
    }
    if (auto en = d->find(QStringLiteral("en")))
        if (auto text = en->displayString())
            return text;
    if (auto f = d->first())
        return f->second.displayString();
    return std::nullopt;
}

namespace {

// A language key as a whole: two or three lower-case letters, then optionally
// "-" and two to eight letters of either case. Spelled out rather than matched
// by a pattern, as the preflight asks it of every dictionary on every change.
bool isLanguageKey(const QString& key) {
    const auto lower = [](QChar c) { return c >= u'a' && c <= u'z'; };
    const auto letter = [&](QChar c) { return lower(c) || (c >= u'A' && c <= u'Z'); };
    const qsizetype size = key.size();
    qsizetype at = 0;
    while (at < size && at < 3 && lower(key[at]))
        ++at;
    if (at < 2)
        return false;
    if (at == size)
        return true;
    if (key[at] != u'-')
        return false;
    const qsizetype region = size - at - 1;
    if (region < 2 || region > 8)
        return false;
    for (qsizetype i = at + 1; i < size; ++i)
        if (!letter(key[i]))
            return false;
    return true;
}

} // namespace

bool ConfigValue::isLocalizedDict() const {
    auto d = asDict();
    if (!d || d->isEmpty())
        return false;
    for (const QString& k : d->keys())
        if (!isLanguageKey(k))
            return false;
    return true;
}

bool ConfigValue::isLightDarkDict() const {
    auto d = asDict();
    if (!d || d->isEmpty())
        return false;
    for (const QString& k : d->keys())
        if (k != QLatin1String("light") && k != QLatin1String("dark"))
            return false;
    return true;
}

QVariant ConfigValue::plistObject() const {
    switch (kind()) {
    case Kind::string:
        return string();
    case Kind::boolean:
        return *asBool();
    case Kind::integer:
        return *asInt();
    case Kind::real:
        return *asReal();
    case Kind::date:
        return *asDate();
    case Kind::data:
        return *asData();
    case Kind::array: {
        QVariantList l;
        for (const ConfigValue& v : array())
            l.append(v.plistObject());
        return l;
    }
    case Kind::dict: {
        QVariantMap m;
        for (const auto& e : dict())
            m.insert(e.key, e.value.plistObject());
        return m;
    }
    }
    return {};
}

bool operator==(const ConfigValue& a, const ConfigValue& b) {
    if (a.kind() != b.kind())
        return false;
    switch (a.kind()) {
    case ConfigValue::Kind::string:
        return *a.asString() == *b.asString();
    case ConfigValue::Kind::boolean:
        return *a.asBool() == *b.asBool();
    case ConfigValue::Kind::integer:
        return *a.asInt() == *b.asInt();
    case ConfigValue::Kind::real:
        return *a.asReal() == *b.asReal();
    case ConfigValue::Kind::date:
        return *a.asDate() == *b.asDate();
    case ConfigValue::Kind::data:
        return *a.asData() == *b.asData();
    case ConfigValue::Kind::array: {
        auto pa = a.asArray(), pb = b.asArray();
        return pa == pb || *pa == *pb;
    }
    case ConfigValue::Kind::dict: {
        auto pa = a.asDict(), pb = b.asDict();
        return pa == pb || *pa == *pb;
    }
    }
    return false;
}

size_t qHash(const ConfigValue& value, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, int(value.kind()));
    switch (value.kind()) {
    case ConfigValue::Kind::string:
        return combine(seed, *value.asString());
    case ConfigValue::Kind::boolean:
        return combine(seed, *value.asBool());
    case ConfigValue::Kind::integer:
        return combine(seed, *value.asInt());
    case ConfigValue::Kind::real: {
        double r = *value.asReal();
        return combine(seed, r == 0.0 ? 0.0 : r); // -0.0 hashes like 0.0
    }
    case ConfigValue::Kind::date:
        return combine(seed, value.asDate()->toMSecsSinceEpoch());
    case ConfigValue::Kind::data:
        return combine(seed, *value.asData());
    case ConfigValue::Kind::array:
        for (const ConfigValue& v : value.array())
            seed = combine(seed, qHash(v, 0));
        return seed;
    case ConfigValue::Kind::dict:
        return combine(seed, qHash(value.dict(), 0));
    }
    return seed;
}
