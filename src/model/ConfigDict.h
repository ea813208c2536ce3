#pragma once

#include "ConfigValue.h"

#include <QHash>
#include <QStringList>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

// An ordered dictionary of property-list values. Key order is data: it is what
// the editor shows and what the writer writes, so every operation keeps it.
class ConfigDict {
public:
    struct Entry {
        const QString& key;
        const ConfigValue& value;
    };

    class const_iterator {
    public:
        using difference_type = std::ptrdiff_t;
        using value_type = Entry;
        const_iterator() = default;
        const_iterator(const ConfigDict* d, qsizetype i) : m_d(d), m_i(i) {}
        Entry operator*() const { return {m_d->m_keys.at(m_i), m_d->m_values.at(m_i)}; }
        const_iterator& operator++() {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int) {
            auto t = *this;
            ++m_i;
            return t;
        }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }
        bool operator!=(const const_iterator& o) const { return m_i != o.m_i; }

    private:
        const ConfigDict* m_d = nullptr;
        qsizetype m_i = 0;
    };

    ConfigDict() = default;
    // A key given twice keeps its first position and its last value.
    ConfigDict(std::initializer_list<std::pair<QString, ConfigValue>> pairs);
    explicit ConfigDict(const QList<std::pair<QString, ConfigValue>>& pairs);
    // What a reader read into a dictionary: the entries of `stack` from `base` on, moved in
    // their order, a key read twice keeping its first place and its last value. The stack
    // is cut back to `base`, where the entries of the dictionary around it go on. (The
    // readers keep one stack for all open dictionaries, so that each is made once at its
    // final size.)
    static ConfigDict takeEntries(std::vector<std::pair<QString, ConfigValue>>& stack, size_t base);

    const QStringList& keys() const { return m_keys; }
    qsizetype size() const { return m_keys.size(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    bool contains(const QString& key) const { return indexOf(key) >= 0; }

    // Keyed access.
    std::optional<ConfigValue> value(const QString& key) const;
    const ConfigValue* find(const QString& key) const;
    std::optional<ConfigValue> operator[](const QString& key) const { return value(key); }
    // Present value: replace in place or append. Absent value: remove.
    void set(const QString& key, const std::optional<ConfigValue>& value);
    void insert(const QString& key, const ConfigValue& value);
    void insert(const QString& key, ConfigValue&& value);
    void insert(QString&& key, ConfigValue&& value);
    void remove(const QString& key);
    // Removes every entry the predicate (key, value) holds for, in one pass, the
    // others keeping their order; gives how many went.
    template <typename Predicate> qsizetype removeIf(Predicate&& removes);
    // Room for n entries without growing.
    void reserve(qsizetype n);

    // Dot-separated key paths ("userEntry.showForUserIDs"); empty segments drop out.
    std::optional<ConfigValue> path(const QString& keyPath) const;
    // Writing none below a value that is not a dictionary changes nothing.
    void setPath(const QString& keyPath, const std::optional<ConfigValue>& value);
    // The same by exact segments, for keys that hold dots themselves
    // ("com.example.app" as one entry of a keyed dictionary). An empty list
    // reads none and ignores writes; empty segments are keys like any other.
    std::optional<ConfigValue> pathAt(const QStringList& segments) const;
    void setPathAt(const QStringList& segments, const std::optional<ConfigValue>& value);

    std::optional<std::pair<QString, ConfigValue>> first() const;

    // Preferred keys first in their listed order, unlisted keys as they stand,
    // keys listed in `last` at the end; a key in both lists counts as last.
    void sort(const QStringList& preferring, const QStringList& last);
    // Whether sort with these lists would leave the order as it stands.
    bool isSorted(const QStringList& preferring, const QStringList& last) const;

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_keys.size()); }

    // Whether the two are copies of one dictionary that neither changed since:
    // then they are the same value, down to each real's sign and each date's zone.
    bool sharesStorageWith(const ConfigDict& other) const {
        return m_keys.constData() == other.m_keys.constData() &&
               m_values.constData() == other.m_values.constData() && size() == other.size();
    }

    friend bool operator==(const ConfigDict& a, const ConfigDict& b);
    friend bool operator!=(const ConfigDict& a, const ConfigDict& b) { return !(a == b); }

private:
    void setPathSegments(const QStringList& segments, qsizetype from,
                         const std::optional<ConfigValue>& value);
    qsizetype indexOf(const QString& key) const;
    void rebuildIndex();
    static qsizetype sortRank(const QString& key, qsizetype position, const QStringList& preferring,
                              const QStringList& last);

    // Keys and values side by side in key order, so walking a dictionary (what the
    // writers and views do most) never hashes. Most dictionaries are small; only
    // past a few keys does a key -> position index pay for itself.
    static constexpr qsizetype indexThreshold = 8;
    QStringList m_keys;
    QList<ConfigValue> m_values;
    QHash<QString, qsizetype> m_index; // empty while size() <= indexThreshold
};

template <typename Predicate> qsizetype ConfigDict::removeIf(Predicate&& removes) {
    qsizetype kept = 0;
    const qsizetype n = m_keys.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (removes(std::as_const(m_keys[i]), std::as_const(m_values[i])))
            continue;
        if (kept != i) {
            m_keys[kept] = std::move(m_keys[i]);
            m_values[kept] = std::move(m_values[i]);
        }
        ++kept;
    }
    if (kept == n)
        return 0;
    m_keys.resize(kept);
    m_values.resize(kept);
    rebuildIndex();
    return n - kept;
}

size_t qHash(const ConfigDict& dict, size_t seed = 0);
