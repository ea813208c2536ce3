#pragma once

#include "ConfigValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One documented preference key of an outside tool. Forms, field help and the
// custom-schema export are all generated from these records, so they are data,
// not presentation: a record says what the key is, never how it is drawn.
class KeySpec {
public:
    // The value kind of a key. Four cases carry a payload: an enumeration its
    // values and their titles, the three container cases a nested key list.
    class Kind {
    public:
        enum class Case : quint8 {
            enumeration,
            dictArray,
            dict,
            keyedDict,
            string,
            multilineString,
            boolean,
            integer,
            real,
            localizedString,
            iconSource,
            color,
            stringOrArray,
            stringArray,
        };

        static Kind enumeration(const QStringList& values, const QStringList& titles);
        static Kind dictArray(const QList<KeySpec>& itemSpec);
        static Kind dict(const QList<KeySpec>& children);
        static Kind keyedDict(const QList<KeySpec>& valueSpec);
        static Kind string() { return Kind(Case::string); }
        static Kind multilineString() { return Kind(Case::multilineString); }
        static Kind boolean() { return Kind(Case::boolean); }
        static Kind integer() { return Kind(Case::integer); }
        static Kind real() { return Kind(Case::real); }
        static Kind localizedString() { return Kind(Case::localizedString); }
        static Kind iconSource() { return Kind(Case::iconSource); }
        static Kind color() { return Kind(Case::color); }
        static Kind stringOrArray() { return Kind(Case::stringOrArray); }
        static Kind stringArray() { return Kind(Case::stringArray); }

        Kind() : Kind(Case::string) {}

        Case kindCase() const { return m_case; }
        bool is(Case c) const { return m_case == c; }

        // Enumeration payload (empty for other cases).
        const QStringList& values() const { return m_values; }
        const QStringList& titles() const { return m_titles; }
        // Container payloads: each gives the nested list for its own case and an
        // empty list otherwise; `nested` gives whichever list the case carries.
        const QList<KeySpec>& itemSpec() const;
        const QList<KeySpec>& children() const;
        const QList<KeySpec>& valueSpec() const;
        const QList<KeySpec>& nested() const;

        friend bool operator==(const Kind& a, const Kind& b);
        friend bool operator!=(const Kind& a, const Kind& b) { return !(a == b); }

    private:
        explicit Kind(Case c) : m_case(c) {}
        Kind(Case c, const QList<KeySpec>& nested);

        Case m_case;
        QStringList m_values;
        QStringList m_titles;
        std::shared_ptr<const QList<KeySpec>> m_nested;
    };

    QString key{};
    QString title{};
    Kind kind{};
    QString description{};
    std::optional<ConfigValue> defaultValue{};
    std::optional<QString> placeholder{};
    bool required = false;
    bool jamfProOnly = false;
    QStringList deprecatedAliases{};
    std::optional<QString> introducedIn{};
    std::optional<QString> docURL{};
    bool supportsMarkdown = false;
    bool supportsSubstitutions = false;
    std::optional<QString> designedSection{};

    // A key's identity is its key text.
    const QString& id() const { return key; }

    friend bool operator==(const KeySpec& a, const KeySpec& b);
    friend bool operator!=(const KeySpec& a, const KeySpec& b) { return !(a == b); }
};

using KeySpecList = QList<KeySpec>;
