// The reader half of JSONCodec: text the user typed or pasted into a value.
#include "JSONCodec.h"

#include "GraphemeBoundaries.h"

#include "model/ConfigDict.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <locale.h>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JSONCodec {

namespace {

locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

bool isNumberChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' || c == u'E';
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Optional sign and digits only, within the 64-bit range.
std::optional<qint64> readInteger(const char16_t* s, qsizetype n) {
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    if (i == n)
        return std::nullopt;
    const quint64 limit = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    quint64 v = 0;
    for (; i < n; ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return std::nullopt;
        const unsigned d = s[i] - u'0';
        if (v > (limit - d) / 10)
            return std::nullopt;
        v = v * 10 + d;
    }
    return negative ? qint64(0 - v) : qint64(v);
}

// The whole text must be a decimal double (sign, digits, fraction, exponent);
// out-of-range magnitudes give infinity or zero as the C library does.
std::optional<double> readReal(const char16_t* s, qsizetype n) {
    std::string text(size_t(n), '\0');
    for (qsizetype i = 0; i < n; ++i)
        text[size_t(i)] = char(s[i]);
    const char* b = text.data();
    const char* end = b + text.size();
    bool negative = false;
    if (b < end && (*b == '+' || *b == '-')) {
        negative = *b == '-';
        ++b;
    }
    if (b == end || !(*b == '.' || (*b >= '0' && *b <= '9')))
        return std::nullopt;
    double v = 0;
    const auto res = std::from_chars(b, end, v);
    if (res.ptr != end)
        return std::nullopt;
    if (res.ec == std::errc::result_out_of_range)
        return strtod_l(text.c_str(), nullptr, cLocale());
    if (res.ec != std::errc())
        return std::nullopt;
    return negative ? -v : v;
}

// Both readings share the parser: `Platform` reads as the platform's parser does
// (code units, its four blanks, its number and escape rules, an object or array at
// the top, null as empty data), the other by user-perceived characters.
template <bool Platform> class Parser {
public:
    explicit Parser(const QString& text)
        : m_s(reinterpret_cast<const char16_t*>(text.constData())), m_n(text.size()), m_chars(m_s, m_n) {}

    ConfigValue document() {
        if constexpr (Platform) {
            skipWhitespace();
            if (m_pos >= m_n || (m_s[m_pos] != u'{' && m_s[m_pos] != u'['))
                fail("Expected an object or a list", m_pos);
        }
        ConfigValue v = value(0);
        skipWhitespace();
        if (m_pos < m_n)
            fail("Unexpected text after the end of the JSON", m_pos);
        return v;
    }

private:
    [[noreturn]] void fail(const QString& text, qsizetype at) const {
        at = std::min(at, m_n);
        qsizetype line = 1;
        for (qsizetype i = 0; i < at; ++i)
            line += m_s[i] == u'\n';
        throw ParseError(text + QLatin1StringView(" (line ") + QString::number(line) +
                         QLatin1StringView(")."));
    }
    [[noreturn]] void fail(const char* text, qsizetype at) const { fail(QString::fromUtf8(text), at); }

    // Whether the character at the position is exactly c (no mark joined to it).
    bool at(char16_t c) { return m_pos < m_n && m_s[m_pos] == c && boundary(m_pos + 1); }

    // The platform's parser reads code units: every position is a boundary.
    Q_ALWAYS_INLINE bool boundary(qsizetype j) {
        if constexpr (Platform)
            return true;
        else
            return m_chars.isBoundary(j);
    }

    QString character(qsizetype i) {
        return QString(reinterpret_cast<const QChar*>(m_s + i), m_chars.next(i) - i);
    }

    char32_t codePoint(qsizetype i) const {
        const char16_t c = m_s[i];
        if (QChar::isHighSurrogate(c) && i + 1 < m_n && QChar::isLowSurrogate(m_s[i + 1]))
            return QChar::surrogateToUcs4(c, m_s[i + 1]);
        return c;
    }

    // A character is whitespace when its first scalar is (so CR LF is one).
    Q_ALWAYS_INLINE void skipWhitespace() {
        if constexpr (Platform) {
            while (m_pos < m_n &&
                   (m_s[m_pos] == u' ' || m_s[m_pos] == u'\n' || m_s[m_pos] == u'\r' || m_s[m_pos] == u'\t'))
                ++m_pos;
            return;
        }
        // Indentation: ASCII blanks followed by ASCII are one character each.
        while (m_pos + 1 < m_n && (m_s[m_pos] == u' ' || m_s[m_pos] == u'\n' || m_s[m_pos] == u'\t') &&
               m_s[m_pos + 1] < 0x80)
            ++m_pos;
        while (m_pos < m_n) {
            const char16_t c = m_s[m_pos];
            if (c < 0x80) {
                if (c != u' ' && (c < u'\t' || c > u'\r'))
                    return;
            } else if (!QChar::isSpace(codePoint(m_pos))) {
                return;
            }
            m_pos = m_chars.next(m_pos);
        }
    }

    bool word(QLatin1StringView w) {
        const qsizetype len = w.size();
        if (m_n - m_pos < len)
            return false;
        for (qsizetype i = 0; i < len; ++i)
            if (m_s[m_pos + i] != char16_t(w[i].unicode()))
                return false;
        if (!boundary(m_pos + len))
            return false;
        m_pos += len;
        return true;
    }

    ConfigValue value(int depth) {
        skipWhitespace();
        if (m_pos >= m_n)
            fail("The JSON ends too soon", m_pos);
        if (at(u'{'))
            return object(depth + 1);
        if (at(u'['))
            return array(depth + 1);
        if (at(u'"'))
            return ConfigValue(string());
        if (word(QLatin1StringView("true")))
            return ConfigValue(true);
        if (word(QLatin1StringView("false")))
            return ConfigValue(false);
        if (word(QLatin1StringView("null"))) {
            // A configuration value has no null: it reads as empty data, which no field of
            // a project file holds, so a caller refuses it as a value of the wrong kind.
            if constexpr (Platform)
                return ConfigValue(QByteArray());
            fail("null is not a value a profile can hold; remove the key instead", m_pos);
        }
        return number();
    }

    void enter(int depth) const {
        constexpr int limit = Platform ? platformMaxDepth : maxDepth;
        if (depth > limit)
            fail(QStringLiteral("The JSON is nested more than %1 levels deep").arg(limit), m_pos);
    }

    ConfigValue object(int depth) {
        enter(depth);
        ++m_pos;
        skipWhitespace();
        if (at(u'}')) {
            ++m_pos;
            return ConfigValue(ConfigDict());
        }
        // Entries collect on a stack shared by all objects, as array elements do,
        // so that each dictionary is allocated once at its final size.
        const size_t base = m_entries.size();
        for (;;) {
            skipWhitespace();
            if (!at(u'"'))
                fail("Expected a key in quotes", m_pos);
            QString key = string();
            skipWhitespace();
            if (!at(u':'))
                fail("Expected :", m_pos);
            ++m_pos;
            ConfigValue item = value(depth);
            m_entries.emplace_back(std::move(key), std::move(item));
            skipWhitespace();
            if (m_pos >= m_n)
                fail("Missing }", m_pos);
            if (at(u',')) {
                ++m_pos;
                continue;
            }
            if (at(u'}')) {
                ++m_pos;
                return ConfigValue(ConfigDict::takeEntries(m_entries, base));
            }
            fail("Expected , or }", m_pos);
        }
    }

    ConfigValue array(int depth) {
        enter(depth);
        ++m_pos;
        skipWhitespace();
        if (at(u']')) {
            ++m_pos;
            return ConfigValue(ConfigArray());
        }
        // Elements collect on a stack shared by all arrays, so that each array is
        // allocated once at its final size.
        const size_t base = m_elements.size();
        for (;;) {
            ConfigValue element = value(depth);
            m_elements.push_back(std::move(element));
            skipWhitespace();
            if (m_pos >= m_n)
                fail("Missing ]", m_pos);
            if (at(u',')) {
                ++m_pos;
                continue;
            }
            if (at(u']')) {
                ++m_pos;
                ConfigArray a;
                a.reserve(qsizetype(m_elements.size() - base));
                std::move(m_elements.begin() + qsizetype(base), m_elements.end(), std::back_inserter(a));
                m_elements.resize(base);
                return ConfigValue(std::move(a));
            }
            fail("Expected , or ]", m_pos);
        }
    }

    // The position is at the opening quote. Text between escapes is copied as it
    // stands; a quote or backslash only counts when it is a character by itself.
    QString string() {
        ++m_pos;
        const qsizetype start = m_pos;
        qsizetype copied = start; // the text before this is in `out` already
        QString out;
        bool escaped = false;
        qsizetype k = start;
        for (;;) {
#if defined(__SSE2__)
            // Eight units at a time up to the next quote or backslash.
            while (m_n - k >= 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_s + k));
                const int mask =
                    _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(short(u'"'))),
                                                   _mm_cmpeq_epi16(v, _mm_set1_epi16(short(u'\\')))));
                if (mask != 0) {
                    k += __builtin_ctz(unsigned(mask)) / 2;
                    break;
                }
                k += 8;
            }
#endif
            while (k < m_n && m_s[k] != u'"' && m_s[k] != u'\\')
                ++k;
            if (k >= m_n)
                fail("A string is missing its closing quote", m_n);
            if (!boundary(k) || !boundary(k + 1)) {
                ++k;
                continue;
            }
            if (m_s[k] == u'"') {
                m_pos = k + 1;
                if (!escaped)
                    return shared(start, k - start);
                out.append(reinterpret_cast<const QChar*>(m_s + copied), k - copied);
                return out;
            }
            escaped = true;
            out.append(reinterpret_cast<const QChar*>(m_s + copied), k - copied);
            const qsizetype e = k + 1;
            if (e >= m_n)
                fail("A string is missing its closing quote", m_n);
            const qsizetype eEnd = Platform ? e + 1 : m_chars.next(e);
            k = eEnd;
            if (eEnd != e + 1) {
                out.append(reinterpret_cast<const QChar*>(m_s + e), eEnd - e);
            } else {
                switch (m_s[e]) {
                case u'n':
                    out.append(QLatin1Char('\n'));
                    break;
                case u't':
                    out.append(QLatin1Char('\t'));
                    break;
                case u'r':
                    out.append(QLatin1Char('\r'));
                    break;
                case u'b':
                    out.append(QChar(0x08));
                    break;
                case u'f':
                    out.append(QChar(0x0c));
                    break;
                case u'u':
                    k = unicodeEscape(e + 1, out);
                    break;
                default:
                    // The platform's parser takes the byte after a backslash as a character
                    // by itself: past ASCII that leaves a UTF-8 sequence cut, which it refuses.
                    if (Platform && m_s[e] >= 0x80)
                        fail("Unknown escape", e);
                    out.append(QChar(m_s[e]));
                }
            }
            copied = k;
        }
    }

    // Configurations repeat the same keys and short texts in every action, so a
    // text met before is shared rather than allocated again (most of the cost of
    // reading, and of freeing the result, is allocation).
    QString shared(qsizetype from, qsizetype len) {
        const QChar* p = reinterpret_cast<const QChar*>(m_s + from);
        if (len == 0 || len > 48)
            return QString(p, len);
        // The first and last four units (overlapping in short texts) and the length.
        quint64 head = 0, tail = 0;
        std::memcpy(&head, p, size_t(std::min<qsizetype>(len, 4)) * sizeof(QChar));
        if (len > 4)
            std::memcpy(&tail, p + len - 4, 4 * sizeof(QChar));
        const quint64 hash = (head * 0x9E3779B97F4A7C15ULL) ^ ((tail + quint64(len)) * 0xC2B2AE3D27D4EB4FULL);
        Recent& recent = m_recent[hash >> 55]; // the top nine bits, which every byte reaches
        if (recent.text.size() == len &&
            std::memcmp(recent.text.constData(), p, size_t(len) * sizeof(QChar)) == 0) {
            recent.hit = true;
            return recent.text;
        }
        // A text met once (a label, a path) must not push out one that keeps coming
        // back (a key): an entry that was met again since it came gets a second chance.
        if (recent.hit) {
            recent.hit = false;
            return QString(p, len);
        }
        recent.text = QString(p, len);
        return recent.text;
    }

    // Four hexadecimal characters at p.
    char32_t hex4(qsizetype p) {
        if (m_n - p < 4)
            fail("Bad \\u escape", p);
        char32_t v = 0;
        for (qsizetype i = p; i < p + 4; ++i) {
            const int h = hexValue(m_s[i]);
            if (h < 0)
                fail("Bad \\u escape", p);
            v = v * 16 + char32_t(h);
        }
        if (!boundary(p + 4))
            fail("Bad \\u escape", p);
        return v;
    }

    // Appends the scalar of the escape whose digits start at p; gives the position after it.
    qsizetype unicodeEscape(qsizetype p, QString& out) {
        if constexpr (Platform) {
            // Each escape is one UTF-16 unit, so a pair comes together and a lone
            // surrogate stays as it is.
            out.append(QChar(char16_t(hex4(p))));
            return p + 4;
        }
        char32_t scalar = hex4(p);
        qsizetype q = p + 4;
        if (scalar >= 0xD800 && scalar <= 0xDBFF && m_n - q >= 2 && m_s[q] == u'\\' && m_s[q + 1] == u'u' &&
            m_chars.isBoundary(q + 2)) {
            const char32_t low = hex4(q + 2);
            q += 6;
            if (low < 0xDC00 || low > 0xDFFF)
                fail("Bad \\u escape", q);
            scalar = 0x10000 + ((scalar - 0xD800) << 10) + (low - 0xDC00);
        }
        if (scalar > 0x10FFFF || (scalar >= 0xD800 && scalar <= 0xDFFF))
            fail("Bad \\u escape", q);
        if (QChar::requiresSurrogates(scalar)) {
            out.append(QChar(QChar::highSurrogate(scalar)));
            out.append(QChar(QChar::lowSurrogate(scalar)));
        } else {
            out.append(QChar(char16_t(scalar)));
        }
        return q;
    }

    ConfigValue number() {
        if constexpr (Platform)
            return platformNumber();
        const qsizetype start = m_pos;
        qsizetype p = start;
        while (p < m_n && isNumberChar(m_s[p]) && m_chars.isBoundary(p + 1))
            ++p;
        const qsizetype len = p - start;
        if (len > 0) {
            if (auto i = readInteger(m_s + start, len)) {
                m_pos = p;
                return ConfigValue(*i);
            }
            if (auto r = readReal(m_s + start, len)) {
                m_pos = p;
                return ConfigValue(*r);
            }
        }
        fail(QLatin1StringView("Unexpected ") + (start >= m_n ? QStringLiteral("end") : character(start)), p);
    }

    static bool isDigit(char16_t c) {
        return c >= u'0' && c <= u'9';
    }

    // The number as the platform's parser takes it: an optional minus, a zero or any
    // digits, an optional point with any digits, an optional exponent; at least one
    // digit before the exponent and one in it, and a magnitude that neither rounds to
    // infinity nor, from digits that are not all zero, to zero.
    ConfigValue platformNumber() {
        const qsizetype start = m_pos;
        qsizetype p = start;
        if (p < m_n && m_s[p] == u'-')
            ++p;
        qsizetype digits = 0;
        if (p < m_n && m_s[p] == u'0') {
            ++p;
            ++digits;
        } else {
            for (; p < m_n && isDigit(m_s[p]); ++p)
                ++digits;
        }
        bool whole = true;
        if (p < m_n && m_s[p] == u'.') {
            whole = false;
            for (++p; p < m_n && isDigit(m_s[p]); ++p)
                ++digits;
        }
        bool exponentOk = true;
        if (p < m_n && (m_s[p] == u'e' || m_s[p] == u'E')) {
            whole = false;
            ++p;
            if (p < m_n && (m_s[p] == u'+' || m_s[p] == u'-'))
                ++p;
            exponentOk = p < m_n && isDigit(m_s[p]);
            while (p < m_n && isDigit(m_s[p]))
                ++p;
        }
        if (digits > 0 && exponentOk) {
            if (whole) {
                if (auto i = readInteger(m_s + start, p - start)) {
                    m_pos = p;
                    return ConfigValue(*i);
                }
            }
            std::string text(size_t(p - start), '\0');
            for (qsizetype i = start; i < p; ++i)
                text[size_t(i - start)] = char(m_s[i]);
            double v = 0;
            const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
            if (res.ec == std::errc() && res.ptr == text.data() + text.size()) {
                m_pos = p;
                return ConfigValue(v);
            }
            fail("The number is out of range", start);
        }
        fail(QLatin1StringView("Unexpected ") + (start >= m_n ? QStringLiteral("end") : character(start)), p);
    }

    const char16_t* m_s;
    qsizetype m_n;
    qsizetype m_pos = 0;
    GraphemeBoundaries m_chars;
    struct Recent {
        QString text;
        bool hit = false;
    };
    Recent m_recent[512]; // indexed by nine bits of a hash
    std::vector<ConfigValue> m_elements;
    std::vector<std::pair<QString, ConfigValue>> m_entries;
};

} // namespace

ConfigValue decode(const QString& text) {
    return Parser<false>(text).document();
}

ConfigValue decodeAsPlatform(const QByteArray& utf8) {
    // The decoder drops one byte order mark at the start, as the platform's parser does.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder(utf8);
    if (decoder.hasError()) {
        // The platform's parser takes the byte after a backslash by itself, so a byte
        // past ASCII there stands for the character of that number (and one that begins
        // a longer sequence leaves the rest of it invalid). Written as a \u escape it
        // reads the same here; any other invalid byte refuses the file.
        QByteArray mended;
        mended.reserve(utf8.size() + 16);
        qsizetype backslashes = 0;
        for (const char c : utf8) {
            const auto byte = uchar(c);
            if (byte >= 0x80 && backslashes % 2 == 1) {
                mended += "u00";
                mended += QByteArray::number(byte, 16).rightJustified(2, '0');
            } else {
                mended += c;
            }
            backslashes = c == '\\' ? backslashes + 1 : 0;
        }
        QStringDecoder again(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        text = again(mended);
        if (again.hasError())
            throw ParseError(QStringLiteral("The text is not UTF-8 (line 1)."));
    }
    return Parser<true>(text).document();
}

} // namespace JSONCodec
