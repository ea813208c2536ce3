#pragma once

#include "ConfigValue.h"

#include <QByteArray>

// The reading half of PlistCodec: a tokenizer for the XML that property lists
// use, built for speed and for hostile input. It resolves no external entity,
// bounds the expansion of internal ones, refuses nesting deeper than
// PlistCodec::maxDepth and reports syntax errors with their line.
class PlistReader {
public:
    // What a read spent on internal entities, also when it was refused.
    struct Work {
        qsizetype entityReferences = 0; // references expanded, nested ones included
        qsizetype expandedBytes = 0;    // charged against the per-document budget
    };
    // The most bytes one document's internal entities may expand to.
    static constexpr qsizetype entityBudget = 1 << 20;

    // Throws PlistCodec::DecodeError. `work`, when given, is filled as the
    // read goes.
    static ConfigValue read(const QByteArray& bytes, Work* work = nullptr);
};
