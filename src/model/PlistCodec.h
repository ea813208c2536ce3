#pragma once

#include "ConfigValue.h"
#include "UserFacingError.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// Writes any ConfigValue as the text of an XML property list (fixed header, one
// tab per level, dictionary keys in ConfigDict order) and reads such text back.
// The layout is byte-exact: stored projects and exported files depend on it.
class PlistCodec {
public:
    // Why a document could not be read.
    class DecodeError : public UserFacingError {
    public:
        using UserFacingError::UserFacingError;
    };

    // A string or key that XML 1.0 cannot carry (a C0 control character other
    // than tab, line feed and carriage return, U+FFFE, U+FFFF or a lone
    // surrogate). Writing it would give a document that no reader accepts.
    struct UnwritableText {
        QString keyPath;    // "enrollmentActions[2].label"; empty for a top-level string
        bool inKey = false; // the character sits in the last key of the path itself
        char32_t character = 0;
        // "“enrollmentActions[2].label” holds the control character U+0001, which a property list cannot
        // carry."
        QString message() const;
    };

    static QString encodeString(const ConfigValue& value);
    static QByteArray encodeData(const ConfigValue& value);
    // The texts of the elements of a list under `key` in the top-level
    // dictionary, each as encodeElement writes it, in the list's order.
    using ElementTexts = std::function<QByteArrayList(const QString& key, const ConfigArray& elements)>;
    // The same bytes as encodeData, with the elements of every non-empty list
    // in the top-level dictionary taken from `texts`: a caller that keeps them
    // from one document to the next writes only what changed.
    static QByteArray encodeData(const ConfigValue& value, const ElementTexts& texts);
    // An element of a list in the top-level dictionary as the document writes
    // it, without the indentation of its first line.
    static QByteArray encodeElement(const ConfigValue& element);
    // Throws DecodeError. The result may be of any case; callers that need a
    // dictionary check it themselves.
    static ConfigValue decode(const QByteArray& bytes);

    // The first string or key of the value that cannot be written, in document order.
    static std::optional<UnwritableText> findUnwritableText(const ConfigValue& value);

    // The shortest text that reads back as the same double: 1.0, 1e-05, 1.5e+20, -0.0, nan, inf.
    static QString realText(double value);
    // The instant in UTC to whole seconds: 2024-03-05T14:07:09Z.
    static QString isoString(const QDateTime& date);

    // Containers nested deeper than this are refused by the reader.
    static constexpr int maxDepth = 512;
    // The 164-character header that precedes the value of every document.
    static const char header[];
};
