#pragma once

#include "model/ConfigValue.h"
#include "model/UserFacingError.h"

#include <QString>
#include <QStringList>

#include <functional>

// The program's own JSON form of a configuration value: indented text that keeps
// the configuration's key order (the platform serializer would sort the keys), and
// a parser for text the user typed or pasted, whose errors name the line.
namespace JSONCodec {

// Nesting deeper than this fails to parse instead of exhausting the stack.
inline constexpr int maxDepth = 512;
// The deepest nesting the platform's parser reads.
inline constexpr int platformMaxDepth = 1024;

// Its message ends with " (line N).".
class ParseError : public UserFacingError {
public:
    using UserFacingError::UserFacingError;
};

// The document text: the value written at depth 0, then one line feed.
QString encode(const ConfigValue& value);
// The texts of the elements of a list under `key` in the top-level
// dictionary, each as encodeElement writes it, in the list's order.
using ElementTexts = std::function<QStringList(const QString& key, const ConfigArray& elements)>;
// The same text as encode, with the elements of every non-empty list in the
// top-level dictionary taken from `texts`: a caller that keeps them from one
// document to the next writes only what changed.
QString encode(const ConfigValue& value, const ElementTexts& texts);
// An element of a list in the top-level dictionary as the document writes it,
// without the indentation of its first line.
QString encodeElement(const ConfigValue& element);

// Reads JSON text into a value (any case at the top level); throws ParseError.
// Positions are user-perceived characters, so a quote or digit carrying a
// combining mark is not a quote or a digit. A \u escape can give a control
// character that a property list cannot carry: callers that store the result
// in a configuration refuse it with PlistCodec::findUnwritableText first.
ConfigValue decode(const QString& text);
// UTF-8 JSON as the platform's parser (QJsonDocument) reads it: the same documents
// accepted and the same values, byte for byte where it is looser than the standard
// (raw controls in texts, any character escaped as itself, lone surrogates, ".5"),
// with one difference: a text's leading U+FEFF is kept, where that parser drops it
// when the text holds no escape. Numbers are integers where their text is one and
// fits, else reals; null reads as empty data. Throws ParseError.
ConfigValue decodeAsPlatform(const QByteArray& utf8);

} // namespace JSONCodec
