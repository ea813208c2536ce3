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

std::optional<ConfigValue> ConfigDict::value(const QString& key) const {
    auto it = m_storage.constFind(key);
    if (it == m_storage.constEnd())
        return std::nullopt;
    return *it;
}

const ConfigValue* ConfigDict::find(const QString& key) const {
    auto it = m_storage.constFind(key);
    return it == m_storage.constEnd() ? nullptr : &*it;
}

void ConfigDict::insert(const QString& key, const ConfigValue& value) {
    auto it = m_storage.find(key);
    if (it != m_storage.end()) {
        *it = value;
        return;
    }
    m_keys.append(key);
    m_storage.insert(key, value);
}

void ConfigDict::insert(const QString& key, ConfigValue&& value) {
    auto it = m_storage.find(key);
    if (it != m_storage.end()) {
        *it = std::move(value);
        return;
    }
    m_keys.append(key);
    m_storage.insert(key, std::move(value));
}

void ConfigDict::remove(const QString& key) {
    if (m_storage.remove(key))
        m_keys.removeAll(key);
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
    const QStringList segments = pathSegments(keyPath);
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
    const QStringList segments = pathSegments(keyPath);
    if (!segments.isEmpty())
        setPathSegments(segments, 0, value);
}

void ConfigDict::setPathSegments(const QStringList& segments, qsizetype from, const std::optional<ConfigValue>& value) {
    const QString& head = segments.at(from);
    if (from == segments.size() - 1) {
        set(head, value);
        return;
    }
    ConfigDict nested;
    if (auto existing = find(head); existing && existing->isDict())
        nested = existing->dict();
    nested.setPathSegments(segments, from + 1, value);
    if (value || !nested.isEmpty())
        insert(head, ConfigValue(std::move(nested)));
    else
        remove(head);
}

std::optional<std::pair<QString, ConfigValue>> ConfigDict::first() const {
    if (m_keys.isEmpty())
        return std::nullopt;
    return std::make_pair(m_keys.first(), *m_storage.constFind(m_keys.first()));
}

void ConfigDict::sort(const QStringList& preferring, const QStringList& last) {
    QList<std::pair<qsizetype, QString>> ranked;
    ranked.reserve(m_keys.size());
    for (qsizetype pos = 0; pos < m_keys.size(); ++pos) {
        const QString& k = m_keys.at(pos);
        qsizetype rank;
        if (qsizetype i = last.indexOf(k); i >= 0)
            rank = 100000 + i;
        else if (qsizetype j = preferring.indexOf(k); j >= 0)
            rank = j;
        else
            rank = 50000 + pos;
        ranked.append({rank, k});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < ranked.size(); ++i)
        m_keys[i] = ranked.at(i).second;
}

bool operator==(const ConfigDict& a, const ConfigDict& b) {
    return a.m_keys == b.m_keys && a.m_storage == b.m_storage;
}

size_t qHash(const ConfigDict& dict, size_t seed) {
    QtPrivate::QHashCombine combine;
    for (const auto& e : dict) {
        seed = combine(seed, e.key);
        seed = combine(seed, qHash(e.value, 0));
    }
    return seed;
}
