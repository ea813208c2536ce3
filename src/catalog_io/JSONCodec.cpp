#include "JSONCodec.h"

#include "GraphemeBoundaries.h"

#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "model/ValuePrefetch.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <locale.h>
#include <string>
#include <vector>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JSONCodec {

namespace {

// ---------------------------------------------------------------------------
// Writer

// Appends straight into the UTF-16 buffer of the result: the text of a large
// configuration is megabytes of short pieces, and per-append overhead dominates.
class Writer {
public:
    // The buffer starts at `expected` units and doubles when full, so a large
    // text is moved only a few times, which costs less than walking the value
    // twice to size it up front.
    explicit Writer(qsizetype expected) { resize(expected); }

    QString finish() {
        const qsizetype spare = m_buf.size() - m_used;
        m_buf.resize(m_used);
        if (spare > m_used / 8)
            m_buf.squeeze(); // give back what the last doubling took beyond the text
        return std::move(m_buf);
    }

    // With `lists`, the elements of the top-level dictionary's n-th entry are the texts
    // lists[n] where that list is not empty.
    void value(const ConfigValue& v, int depth, const QList<QStringList>* lists = nullptr) {
        switch (v.kind()) {
        case ConfigValue::Kind::string:
            quote(*v.asString());
            return;
        case ConfigValue::Kind::boolean:
            *v.asBool() ? ascii("true") : ascii("false");
            return;
        case ConfigValue::Kind::integer: {
            char b[24];
            const auto res = std::to_chars(b, b + sizeof b, *v.asInt());
            ascii(b, res.ptr - b);
            return;
        }
        case ConfigValue::Kind::real: {
            const double r = *v.asReal();
            if (std::isfinite(r))
                text(PlistCodec::realText(r));
            else
                ascii("0");
            return;
        }
        case ConfigValue::Kind::date:
            quote(PlistCodec::isoString(*v.asDate()));
            return;
        case ConfigValue::Kind::data: {
            const QByteArray b64 = v.asData()->toBase64();
            ascii("\"");
            ascii(b64.constData(), b64.size());
            ascii("\"");
            return;
        }
        case ConfigValue::Kind::array: {
            const ConfigArray& a = v.array();
            if (a.isEmpty()) {
                ascii("[]");
                return;
            }
            ascii("[\n");
            for (qsizetype i = 0; i < a.size(); ++i) {
                prefetchAhead(a, i);
                indent(depth + 1);
                value(a.at(i), depth + 1);
                i + 1 < a.size() ? ascii(",\n") : ascii("\n");
            }
            indent(depth);
            ascii("]");
            return;
        }
        case ConfigValue::Kind::dict: {
            const ConfigDict& d = v.dict();
            if (d.isEmpty()) {
                ascii("{}");
                return;
            }
            ascii("{\n");
            prefetchEntries(d);
            qsizetype left = d.size();
            qsizetype n = 0;
            for (const auto& [key, item] : d) {
                indent(depth + 1);
                quote(key);
                ascii(": ");
                if (lists && !lists->at(n).isEmpty())
                    elements(lists->at(n), depth + 1);
                else
                    value(item, depth + 1);
                --left ? ascii(",\n") : ascii("\n");
                ++n;
            }
            indent(depth);
            ascii("}");
            return;
        }
        }
    }

    // Scalars are written unchanged except quotes, backslashes and controls. The
    // reader works in user-perceived characters, though, so a mark written right
    // after an escape or the opening quote would join it, and a prepended mark
    // right before one would swallow it: such scalars are written as \u escapes,
    // which keeps every text readable back as it was.
    void quote(QStringView t) {
        const auto* s = reinterpret_cast<const char16_t*>(t.data());
        const qsizetype start = m_used;
        if (!plainQuote(s, t.size())) {
            m_used = start;
            carefulQuote(s, t.size());
        }
    }

private:
    void elements(const QStringList& texts, int depth) {
        ascii("[\n");
        for (qsizetype i = 0; i < texts.size(); ++i) {
            indent(depth + 1);
            text(texts.at(i));
            i + 1 < texts.size() ? ascii(",\n") : ascii("\n");
        }
        indent(depth);
        ascii("]");
    }

    static bool escaped(char16_t c) { return c < 0x20 || c == u'"' || c == u'\\'; }

    void escape(char16_t*& o, char16_t c) {
        static const char hex[] = "0123456789abcdef";
        *o++ = u'\\';
        switch (c) {
        case u'"':
            *o++ = u'"';
            return;
        case u'\\':
            *o++ = u'\\';
            return;
        case u'\t':
            *o++ = u't';
            return;
        case u'\n':
            *o++ = u'n';
            return;
        case u'\r':
            *o++ = u'r';
            return;
        default:
            *o++ = u'u';
            for (int shift = 12; shift >= 0; shift -= 4)
                *o++ = char16_t(hex[(c >> shift) & 0xf]);
        }
    }

    // False when a non-ASCII character borders the text's ends or an escape.
    bool plainQuote(const char16_t* s, qsizetype n) {
        if (n > 0 && (s[0] >= 0x80 || s[n - 1] >= 0x80))
            return false;
        char16_t* o = room(n + 2);
        *o++ = u'"';
        qsizetype i = 0;
#if defined(__SSE2__)
        // Eight units at a time while none needs an escape.
        const __m128i control = _mm_set1_epi16(short(0xffe0));
        const __m128i quote = _mm_set1_epi16(u'"'), backslash = _mm_set1_epi16(u'\\');
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i hit =
                _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(v, control), _mm_setzero_si128()),
                             _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)));
            if (_mm_movemask_epi8(hit))
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            o += 8;
        }
#endif
        for (; i < n; ++i) {
            const char16_t c = s[i];
            if (!escaped(c)) {
                *o++ = c;
                continue;
            }
            if ((i > 0 && s[i - 1] >= 0x80) || (i + 1 < n && s[i + 1] >= 0x80))
                return false;
            // An escape takes up to six units for one; make room for the worst case left.
            m_used = o - base();
            o = room(6 + (n - i) + 1);
            escape(o, c);
        }
        *o++ = u'"';
        m_used = o - base();
        return true;
    }

    void carefulQuote(const char16_t* s, qsizetype n) {
        struct Scalar {
            qsizetype at, len;
            char32_t code;
            bool escape;
        };
        std::vector<Scalar> scalars;
        for (qsizetype i = 0; i < n;) {
            const bool pair = QChar::isHighSurrogate(s[i]) && i + 1 < n && QChar::isLowSurrogate(s[i + 1]);
            const char32_t code = pair ? QChar::surrogateToUcs4(s[i], s[i + 1]) : s[i];
            scalars.push_back({i, pair ? 2 : 1, code, code < 0x80 && escaped(char16_t(code))});
            i += pair ? 2 : 1;
        }
        // A lone surrogate has no escape that reads back; it stays as it is.
        const auto escapable = [](const Scalar& x) { return x.code >= 0x80 && !QChar::isSurrogate(x.code); };
        const qsizetype count = qsizetype(scalars.size());
        for (qsizetype k = 0; k < count; ++k) {
            Scalar& x = scalars[size_t(k)];
            if (!x.escape && escapable(x) && (k == 0 || scalars[size_t(k - 1)].escape) &&
                GraphemeBoundaries::joinsAfterAscii(x.code))
                x.escape = true;
        }
        for (qsizetype k = count - 1; k >= 0; --k) {
            Scalar& x = scalars[size_t(k)];
            if (!x.escape && escapable(x) && (k == count - 1 || scalars[size_t(k + 1)].escape) &&
                GraphemeBoundaries::joinsBeforeAscii(x.code))
                x.escape = true;
        }
        char16_t* o = room(6 * n + 2);
        *o++ = u'"';
        for (const Scalar& x : scalars) {
            if (!x.escape) {
                o = std::copy_n(s + x.at, x.len, o);
            } else if (x.code < 0x80 || x.len == 1) {
                escape(o, char16_t(x.code));
            } else {
                escape(o, QChar::highSurrogate(x.code));
                escape(o, QChar::lowSurrogate(x.code));
            }
        }
        *o++ = u'"';
        m_used = o - base();
    }

public:
    void ascii(const char* s, qsizetype n) {
        char16_t* o = room(n);
        for (qsizetype i = 0; i < n; ++i)
            o[i] = char16_t(s[i]);
        m_used += n;
    }
    template <size_t N> void ascii(const char (&s)[N]) {
        ascii(s, qsizetype(N - 1));
    }

private:
    // A pointer to at least n free units at the end of what is written.
    char16_t* room(qsizetype n) {
        if (m_buf.size() - m_used < n)
            resize(std::max(m_used + n, 2 * m_buf.size()));
        return base() + m_used;
    }
    // A text of many megabytes spends more time in the kernel's faults for its
    // fresh pages than in being written: it asks for large pages where it can.
    void resize(qsizetype units) {
        m_buf.resize(units);
#if defined(MADV_HUGEPAGE)
        constexpr quintptr large = quintptr(2) << 20;
        const quintptr from = (quintptr(m_buf.data()) + large - 1) & ~(large - 1);
        const quintptr to = (quintptr(m_buf.data() + units)) & ~(large - 1);
        if (to > from)
            madvise(reinterpret_cast<void*>(from), size_t(to - from), MADV_HUGEPAGE);
#endif
    }
    char16_t* base() {
        return reinterpret_cast<char16_t*>(m_buf.data());
    }

    void text(const QString& t) {
        std::copy_n(reinterpret_cast<const char16_t*>(t.constData()), t.size(), room(t.size()));
        m_used += t.size();
    }

    void indent(int depth) {
        const qsizetype n = 2 * qsizetype(depth);
        std::fill_n(room(n), n, u' ');
        m_used += n;
    }

    QString m_buf;
    qsizetype m_used = 0;
};

// ---------------------------------------------------------------------------
// Parser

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

class Parser {
public:
    explicit Parser(const QString& text)
        : m_s(reinterpret_cast<const char16_t*>(text.constData())), m_n(text.size()), m_chars(m_s, m_n) {}

    ConfigValue document() {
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
    bool at(char16_t c) { return m_pos < m_n && m_s[m_pos] == c && m_chars.isBoundary(m_pos + 1); }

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
    void skipWhitespace() {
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
        if (!m_chars.isBoundary(m_pos + len))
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
        if (word(QLatin1StringView("null")))
            fail("null is not a value a profile can hold; remove the key instead", m_pos);
        return number();
    }

    void enter(int depth) const {
        if (depth > maxDepth)
            fail(QStringLiteral("The JSON is nested more than %1 levels deep").arg(maxDepth), m_pos);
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
            if (!m_chars.isBoundary(k) || !m_chars.isBoundary(k + 1)) {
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
            const qsizetype eEnd = m_chars.next(e);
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
        if (!m_chars.isBoundary(p + 4))
            fail("Bad \\u escape", p);
        return v;
    }

    // Appends the scalar of the escape whose digits start at p; gives the position after it.
    qsizetype unicodeEscape(qsizetype p, QString& out) {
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

QString encode(const ConfigValue& value) {
    // The same document is written again and again as it is edited: the length
    // of the last one is the best guess at this one's, and starting from it
    // spares the growing of a buffer of megabytes.
    thread_local qsizetype lastLength = 0;
    Writer w(std::max<qsizetype>(4096, lastLength + lastLength / 16));
    w.value(value, 0);
    w.ascii("\n");
    QString text = w.finish();
    lastLength = text.size();
    return text;
}

QString encode(const ConfigValue& value, const ElementTexts& texts) {
    const ConfigDict* dict = value.asDict();
    if (!dict || dict->isEmpty())
        return encode(value);
    QList<QStringList> lists;
    lists.reserve(dict->size());
    // The element texts are most of the document: with them counted, the
    // buffer seldom has to grow.
    qsizetype expected = 4096;
    for (const auto& e : *dict) {
        const ConfigArray* array = e.value.asArray();
        lists.append(array && !array->isEmpty() ? texts(e.key, *array) : QStringList());
        Q_ASSERT(lists.last().isEmpty() || lists.last().size() == array->size());
        for (const QString& t : lists.last())
            expected += 4 + t.size() + 2;
    }
    Writer w(expected);
    w.value(value, 0, &lists);
    w.ascii("\n");
    return w.finish();
}

QString encodeElement(const ConfigValue& element) {
    Writer w(256);
    w.value(element, 2);
    return w.finish();
}

ConfigValue decode(const QString& text) {
    return Parser(text).document();
}

} // namespace JSONCodec
