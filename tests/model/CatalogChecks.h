#pragma once

#include "model/KeySpec.h"
#include "support/ModelPrinters.h"

#include <gtest/gtest.h>

#include <QSet>

#include <optional>
#include <ostream>

// Invariants every key catalogue list keeps, checked through all nested lists:
// unique keys per list, help text and link on every entry, enumerations whose
// values pair with titles and whose default is one of them.
inline void expectCatalogInvariants(const KeySpecList& list, const QString& where) {
    QSet<QString> seen;
    for (const KeySpec& k : list) {
        const QString at = where + "/" + k.key;
        SCOPED_TRACE(at.toStdString());
        EXPECT_FALSE(seen.contains(k.key)) << "duplicate key";
        seen.insert(k.key);
        EXPECT_FALSE(k.title.isEmpty());
        EXPECT_FALSE(k.description.isEmpty());
        EXPECT_TRUE(k.docURL && k.docURL->startsWith("https://"));
        if (k.kind.is(KeySpec::Kind::Case::enumeration)) {
            EXPECT_EQ(k.kind.values().size(), k.kind.titles().size());
            EXPECT_FALSE(k.kind.values().isEmpty());
            if (k.defaultValue) {
                ASSERT_TRUE(k.defaultValue->isString());
                EXPECT_TRUE(k.kind.values().contains(k.defaultValue->string()));
            }
        }
        expectCatalogInvariants(k.kind.nested(), at);
    }
}

inline const KeySpec* findKey(const KeySpecList& list, const QString& key) {
    for (const KeySpec& k : list)
        if (k.key == key)
            return &k;
    return nullptr;
}

inline QStringList keyNames(const KeySpecList& list) {
    QStringList names;
    for (const KeySpec& k : list)
        names.append(k.key);
    return names;
}

// One catalogue row as the documentation tables give it. flags: R required,
// J Jamf Pro only, M Markdown, S substitutions.
struct KeyRow {
    const char* key;
    const char* title;
    KeySpec::Kind::Case kind;
    std::optional<ConfigValue> defaultValue;
    std::optional<QString> placeholder;
    const char* flags;
    std::optional<QString> since;
    std::optional<QString> section;
};

inline void expectRows(const KeySpecList& list, const std::vector<KeyRow>& rows) {
    ASSERT_EQ(list.size(), qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const KeyRow& r = rows[i];
        const KeySpec& k = list[qsizetype(i)];
        SCOPED_TRACE(r.key);
        EXPECT_EQ(k.key, r.key);
        EXPECT_EQ(k.title, r.title);
        EXPECT_EQ(k.kind.kindCase(), r.kind);
        EXPECT_EQ(k.defaultValue, r.defaultValue);
        // The value case of a default is data too: 60 is not 60.0.
        if (k.defaultValue && r.defaultValue) {
            EXPECT_EQ(k.defaultValue->kind(), r.defaultValue->kind());
        }
        EXPECT_EQ(k.placeholder, r.placeholder);
        const QString flags = QString::fromLatin1(r.flags);
        EXPECT_EQ(k.required, flags.contains('R'));
        EXPECT_EQ(k.jamfProOnly, flags.contains('J'));
        EXPECT_EQ(k.supportsMarkdown, flags.contains('M'));
        EXPECT_EQ(k.supportsSubstitutions, flags.contains('S'));
        EXPECT_EQ(k.introducedIn, r.since);
        EXPECT_EQ(k.designedSection, r.section);
    }
}
