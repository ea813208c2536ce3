#pragma once

#include "ConfigValue.h"

#include <QByteArray>

// The reading half of PlistCodec: a tokenizer for the XML that property lists
// use, built for speed and for hostile input. It resolves no external entity,
// bounds the expansion of internal ones, refuses nesting deeper than
// PlistCodec::maxDepth and reports syntax errors with their line.
class PlistReader {
public:
    // Throws PlistCodec::DecodeError.
    static ConfigValue read(const QByteArray& bytes);
};
