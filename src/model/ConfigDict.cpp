#include "ConfigDict.h"

#include <algorithm>

ConfigDict::ConfigDict(std::initializer_list<std::pair<QString, ConfigValue>> pairs) {
    for (const auto& [k, v] : pairs)
        insert(k, v);
}

ConfigDict::ConfigDict(const QList<std::pair<QString, ConfigValue>>& pairs) {
    for (const auto& [k, v] : pairs)
        insert(k, v);
}

qsizetype ConfigDict::indexOf(const QString& key) const {
    if (!m_index.isEmpty())
        return m_index.value(key, -1);
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        if (m_keys.at(i) == key)
            return i;
    return -1;
}

void ConfigDict::rebuildIndex() {
    m_index.clear();
    if (m_keys.size() <= indexThreshold)
        return;
    m_index.reserve(m_keys.size());
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        m_index.insert(m_keys.at(i), i);
}

std::optional<ConfigValue> ConfigDict::value(const QString& key) const {
    const qsizetype i = indexOf(key);
    if (i < 0)
        return std::nullopt;
    return m_values.at(i);
}

const ConfigValue* ConfigDict::find(const QString& key) const {
    const qsizetype i = indexOf(key);
    return i < 0 ? nullptr : &m_values.at(i);
}

void ConfigDict::insert(const QString& key, const ConfigValue& value) {
    insert(key, ConfigValue(value));
}

void ConfigDict::insert(const QString& key, ConfigValue&& value) {
    insert(QString(key), std::move(value));
}

void ConfigDict::insert(QString&& key, ConfigValue&& value) {
    if (const qsizetype i = indexOf(key); i >= 0) {
        m_values[i] = std::move(value);
        return;
    }
    m_keys.append(std::move(key));
    m_values.append(std::move(value));
    if (!m_index.isEmpty())
        m_index.insert(m_keys.constLast(), m_keys.size() - 1);
    else if (m_keys.size() > indexThreshold)
        rebuildIndex();
}

void ConfigDict::remove(const QString& key) {
    const qsizetype i = indexOf(key);
    if (i < 0)
        return;
    m_keys.removeAt(i);
    m_values.removeAt(i);
    if (m_index.isEmpty())
        return;
    if (m_keys.size() <= indexThreshold) {
        m_index.clear();
        return;
    }
    // The entries after it move up one place; nothing needs hashing again.
    m_index.remove(key);
    for (auto it = m_index.begin(); it != m_index.end(); ++it)
        if (it.value() > i)
            --it.value();
}

void ConfigDict::reserve(qsizetype n) {
    m_keys.reserve(n);
    m_values.reserve(n);
}

ConfigDict ConfigDict::takeEntries(std::vector<std::pair<QString, ConfigValue>>& stack, size_t base) {
    ConfigDict d;
    d.reserve(qsizetype(stack.size() - base));
    for (auto it = stack.begin() + qsizetype(base); it != stack.end(); ++it)
        d.insert(std::move(it->first), std::move(it->second));
    stack.resize(base);
    return d;
}

void ConfigDict::set(const QString& key, const std::optional<ConfigValue>& value) {
    if (value)
        insert(key, *value);
    else
        remove(key);
}

static QStringList pathSegments(const QString& keyPath) {
    return keyPath.split(QLatin1Char('.'), Qt::SkipEmptyParts);
}

std::optional<ConfigValue> ConfigDict::path(const QString& keyPath) const {
    return pathAt(pathSegments(keyPath));
}

std::optional<ConfigValue> ConfigDict::pathAt(const QStringList& segments) const {
    if (segments.isEmpty())
        return std::nullopt;
    const ConfigValue* current = find(segments.first());
    for (qsizetype i = 1; i < segments.size(); ++i) {
        if (!current || !current->isDict())
            return std::nullopt;
        current = current->dict().find(segments.at(i));
    }
    if (!current)
        return std::nullopt;
    return *current;
}

void ConfigDict::setPath(const QString& keyPath, const std::optional<ConfigValue>& value) {
    setPathAt(pathSegments(keyPath), value);
}

void ConfigDict::setPathAt(const QStringList& segments, const std::optional<ConfigValue>& value) {
    if (!segments.isEmpty())
        setPathSegments(segments, 0, value);
}

void ConfigDict::setPathSegments(const QStringList& segments, qsizetype from,
                                 const std::optional<ConfigValue>& value) {
    const QString& head = segments.at(from);
    if (from == segments.size() - 1) {
        set(head, value);
        return;
    }
    ConfigDict nested;
    if (auto existing = find(head); existing && existing->isDict())
        nested = existing->dict();
    else if (existing && !value)
        return; // nothing to remove below a value that is not a dictionary: keep it

    nested.setPathSegments(segments, from + 1, value);
    if (value || !nested.isEmpty())
        insert(head, ConfigValue(std::move(nested)));
    else
        remove(head);
}

std::optional<std::pair<QString, ConfigValue>> ConfigDict::first() const {
    if (m_keys.isEmpty())
        return std::nullopt;
    return std::make_pair(m_keys.first(), m_values.first());
}

qsizetype ConfigDict::sortRank(const QString& key, qsizetype position, const QStringList& preferring,
                               const QStringList& last) {
    // Preferred keys, then unlisted ones, then the last: the tier above the place within it.
    constexpr int tier = 40;
    if (qsizetype i = last.indexOf(key); i >= 0)
        return (qsizetype(2) << tier) + i;
    if (qsizetype j = preferring.indexOf(key); j >= 0)
        return j;
    return (qsizetype(1) << tier) + position;
}

bool ConfigDict::isSorted(const QStringList& preferring, const QStringList& last) const {
    // The sort is stable, so it keeps the order exactly when the ranks never fall.
    qsizetype previous = -1;
    for (qsizetype pos = 0; pos < m_keys.size(); ++pos) {
        const qsizetype rank = sortRank(m_keys.at(pos), pos, preferring, last);
        if (rank < previous)
            return false;
        previous = rank;
    }
    return true;
}

void ConfigDict::sort(const QStringList& preferring, const QStringList& last) {
    QList<std::pair<qsizetype, qsizetype>> ranked; // (rank, current position)
    ranked.reserve(m_keys.size());
    for (qsizetype pos = 0; pos < m_keys.size(); ++pos)
        ranked.append({sortRank(m_keys.at(pos), pos, preferring, last), pos});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList keys;
    QList<ConfigValue> values;
    keys.reserve(m_keys.size());
    values.reserve(m_values.size());
    for (const auto& r : ranked) {
        keys.append(m_keys.at(r.second));
        values.append(std::move(m_values[r.second]));
    }
    m_keys = std::move(keys);
    m_values = std::move(values);
    if (!m_index.isEmpty())
        rebuildIndex();
}

bool operator==(const ConfigDict& a, const ConfigDict& b) {
    return a.m_keys == b.m_keys && a.m_values == b.m_values;
}

size_t qHash(const ConfigDict& dict, size_t seed) {
    QtPrivate::QHashCombine combine;
    for (const auto& e : dict) {
        seed = combine(seed, e.key);
        seed = combine(seed, qHash(e.value, 0));
    }
    return seed;
}
