/*
 * Parses the bytes of an XML property list into a ConfigValue in one forward pass. read() first
 * converts UTF-16 to UTF-8; run() then finds the first invalid byte and makes it the limit for all
 * later scanning, and content() alternates between text and tags until the root element closes.
 * Tags drive elementStarted() and elementEnded(), which build values from the inside out on stacks
 * shared by all open containers. Malformed XML throws, while a malformed number, date or data text
 * becomes zero, the 1970 instant or empty data. Names and text runs point into the input, which
 * has to outlive the Reader.
 */
#include "PlistReader.h"

#include "ConfigDict.h"
#include "PlistCodec.h"

#include <QChar>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Internal entities may expand to at most this many bytes per document, and
// nest at most this deep, so a small file cannot grow into gigabytes.
constexpr qsizetype entityBudget = PlistReader::entityBudget;
constexpr int entityNesting = 8;

// A view that owns nothing. It may point into the input, into m_buffer or into an entity's text,
// and is good only as long as those bytes stay put.
struct Slice {
    const char* p = nullptr;
    qsizetype n = 0;
    bool operator==(const Slice& o) const { return n == o.n && std::memcmp(p, o.p, size_t(n)) == 0; }
    template <size_t N> bool is(const char (&lit)[N]) const {
        return n == qsizetype(N - 1) && std::memcmp(p, lit, N - 1) == 0;
    }
    QString toString() const { return QString::fromUtf8(p, n); }
};

// The four characters that XML's own syntax treats as white space. Scalar texts are trimmed with
// the wider isSpaceAt() instead.
bool isWs(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// Bit 1: a name may start with the byte; bit 2: a name may hold it.
struct NameBytes {
    uint8_t kind[256] = {};
    constexpr NameBytes() {
        for (int c = 0; c < 256; ++c) {
            // Every byte from 0x80 up counts as part of a name, so names with non-ASCII letters
            // pass without their code points being looked up.
            const bool start =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
            const bool inside = start || (c >= '0' && c <= '9') || c == '-' || c == '.';
            kind[c] = uint8_t((start ? 1 : 0) | (inside ? 2 : 0));
        }
    }
};
constexpr NameBytes nameBytes;
bool isNameStart(unsigned char c) {
    return nameBytes.kind[c] & 1;
}
bool isNameChar(unsigned char c) {
    return nameBytes.kind[c] & 2;
}
// For characters named by number in a reference. Characters present as raw bytes have been through
// firstInvalid() already.
bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Expects a code point that has passed isXmlChar(), so surrogates and values past 0x10FFFF are not
// handled here. U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

QString codePoint(char32_t c) {
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// Bytes that end a run of plain character data.
struct TextStops {
    bool stop[256] = {};
    constexpr TextStops() {
        // “<” and “&” end the text. A carriage return has to be turned into a line feed, and “]”
        // is a stop only because “]]>” must be refused. The vector comparison in content() looks
        // for the same four bytes, and the two sets have to be changed together.
        stop[uint8_t('<')] = stop[uint8_t('&')] = stop[uint8_t('\r')] = stop[uint8_t(']')] = true;
    }
};
constexpr TextStops textStops;

// The first byte that is not well-formed UTF-8 or not an XML character; `what`
// says why. Returns `e` when everything is fine.
const char* firstInvalid(const char* b, const char* e, QString& what) {
    // Nothing is thrown from here. The position becomes the reader's limit, so a syntax error that
    // comes earlier in the document is reported first.
    auto p = reinterpret_cast<const unsigned char*>(b);
    auto end = reinterpret_cast<const unsigned char*>(e);
    while (p < end) {
#if defined(__SSE2__)
        // Sixteen bytes at a time while they are ASCII other than the controls
        // XML refuses: the tabs and line ends of indentation stay on this path.
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // A signed compare counts bytes from 0x80 up as below 0x20 too.
            const __m128i special = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
            const __m128i allowed = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
            const int mask = _mm_movemask_epi8(_mm_andnot_si128(allowed, special));
            if (mask != 0) {
                p += __builtin_ctz(unsigned(mask));
                break;
            }
            p += 16;
        }
#endif
        // Eight plain ASCII bytes at a time; control characters drop to the slow path.
        while (end - p >= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            constexpr quint64 high = 0x8080808080808080ULL;
            // The subtraction sets the top bit of a byte below 0x20, and `w` itself has it set for
            // a byte from 0x80 up. A borrow can start only at a byte that has failed already, so
            // eight good bytes are not rejected.
            if (((w | ((w - 0x2020202020202020ULL) & ~w)) & high) != 0)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        unsigned char c = *p;
        if (c < 0x80) {
            if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) {
                what = QStringLiteral("the character %1 is not allowed in XML").arg(codePoint(c));
                return reinterpret_cast<const char*>(p);
            }
            ++p;
            continue;
        }
        int n = 0;
        char32_t cp = 0;
        // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 only values past
        // 0x10FFFF. Those and stray continuation bytes leave n at 0 and are refused.
        if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            cp = c & 0x07;
        }
        bool good = n > 0 && end - p >= n;
        for (int i = 1; good && i < n; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                good = false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Refuses longer encodings than needed, such as E0 80 80, as well as values past the end
        // of Unicode and encoded surrogates, such as ED A0 80.
        if (good && ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                     (cp >= 0xD800 && cp < 0xE000)))
            good = false;
        if (!good) {
            what = QStringLiteral("the bytes are not valid UTF-8");
            return reinterpret_cast<const char*>(p);
        }
        if (cp == 0xFFFE || cp == 0xFFFF) {
            what = QStringLiteral("the character %1 is not allowed in XML").arg(codePoint(cp));
            return reinterpret_cast<const char*>(p);
        }
        p += n;
    }
    return e;
}

// --- Scalar texts -----------------------------------------------------------

// The code point that starts at p in text already checked as UTF-8, and its length.
char32_t codePointAt(const char* p, const char* e, int& length) {
    const auto lead = static_cast<unsigned char>(*p);
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // Guards against reading past the slice. Returning a length of 1 lets a caller's loop still
    // move forward.
    if (e - p < length) {
        length = 1;
        return 0xFFFD;
    }
    // The shift leaves just the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four.
    char32_t cp = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
    return cp;
}

// White space as the rest of the program trims it (QString::trimmed): the Unicode white
// space, so a no-break or ideographic space around a number reads as the number.
bool isSpaceAt(const char* p, const char* e, int& length) {
    if (static_cast<unsigned char>(*p) < 0x80) {
        length = 1;
        return isWs(*p) || *p == '\f' || *p == '\v';
    }
    return QChar::isSpace(codePointAt(p, e, length));
}

// Narrows the view without copying. From the back, it first steps over continuation bytes to the
// lead byte, so that C2 A0, a no-break space, is judged as one character instead of as its last
// byte.
Slice trimmed(const char* p, qsizetype n) {
    const char* b = p;
    const char* e = p + n;
    int length = 0;
    while (b < e && isSpaceAt(b, e, length))
        b += length;
    while (e > b) {
        const char* last = e - 1;
        while (last > b && (static_cast<unsigned char>(*last) & 0xC0) == 0x80)
            --last;
        if (!isSpaceAt(last, e, length))
            break;
        e = last;
    }
    return {b, e - b};
}

// Accepts a decimal number that fills the whole text. Empty text, trailing characters as in
// “12abc” and values outside 64 bits, such as 9223372036854775808, all give 0.
qint64 parseInteger(Slice s) {
    const char* b = s.p;
    const char* e = s.p + s.n;
    // from_chars takes no plus sign, so one is removed here. Without the test that follows, “+-5”
    // would then be read as -5.
    if (b < e && *b == '+') {
        ++b;
        if (b < e && *b == '-')
            return 0;
    }
    if (b == e)
        return 0;
    qint64 v = 0;
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e)
        return 0;
    return v;
}

// Decimal exponent of the leading significant digit of a decimal number text,
// to tell an overflow from an underflow.
long magnitude(const char* b, const char* e) {
    // Digits before the point count from the first non-zero one: 123.4e5 has three, giving 5 + 3 -
    // 1 = 7. Without any, the zeros after the point decide: 0.001 has two, giving -2 - 1 = -3.
    long intDigits = 0, leadingZeros = 0;
    bool seenNonZero = false, inFraction = false;
    const char* p = b;
    if (p < e && (*p == '-' || *p == '+'))
        ++p;
    for (; p < e && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            inFraction = true;
        } else if (!seenNonZero) {
            if (*p != '0')
                seenNonZero = true;
            else if (inFraction)
                ++leadingZeros;
            if (seenNonZero && !inFraction)
                ++intDigits;
        } else if (!inFraction) {
            ++intDigits;
        }
    }
    long exp = 0;
    if (p < e) {
        ++p;
        bool neg = p < e && *p == '-';
        if (p < e && (*p == '-' || *p == '+'))
            ++p;
        // Stopping once the value reaches 100000 keeps it below a million however many digits
        // follow, so `exp` cannot overflow.
        for (; p < e && exp < 100000; ++p)
            exp = exp * 10 + (*p - '0');
        if (neg)
            exp = -exp;
    }
    return exp + (intDigits > 0 ? intDigits - 1 : -leadingZeros - 1);
}

// Follows parseInteger() in its treatment of the plus sign, empty text and trailing characters,
// which give 0.0. from_chars also reads nan, inf and -inf, so the special values written by the
// encoder come back.
double parseReal(Slice s) {
    const char* b = s.p;
    const char* e = s.p + s.n;
    if (b < e && *b == '+') {
        ++b;
        if (b < e && *b == '-')
            return 0.0;
    }
    if (b == e)
        return 0.0;
    double v = 0.0;
    auto r = std::from_chars(b, e, v, std::chars_format::general);
    if (r.ptr != e)
        return 0.0;
    // from_chars leaves `v` untouched when the result is out of range and does not say in which
    // direction, so the text is examined again: 1e400 becomes infinity and -1e-400 becomes -0.0.
    if (r.ec == std::errc::result_out_of_range) {
        bool neg = *b == '-';
        double big = magnitude(b, e) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return neg ? -big : big;
    }
    if (r.ec != std::errc())
        return 0.0;
    return v;
}

// Reads exactly n characters, so the caller must know that they exist. When it returns false,
// `out` holds a partial value.
bool digits(const char* p, int n, int& out) {
    out = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        out = out * 10 + (p[i] - '0');
    }
    return true;
}

// The reverse of the calendar arithmetic in PlistCodec's date output, again with years that begin
// in March. For 1970-01-01, y becomes 1969, era is 4, yoe 369, doy 306 and doe 135080, and 4 *
// 146097 + 135080 - 719468 = 0.
qint64 daysFromCivil(qint64 y, int m, int d) {
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// RFC 3339 date-time without fractional seconds; anything else is the 1970 instant.
QDateTime parseDate(Slice s) {
    static const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    const char* p = s.p;
    const qsizetype n = s.n;
    // The length test has to come first, since everything after it reads fixed positions. Twenty
    // characters is the shortest form, the one that ends in Z.
    if (n < 20 || p[4] != '-' || p[7] != '-' || p[10] != 'T' || p[13] != ':' || p[16] != ':')
        return epoch;
    int y, mo, d, h, mi, se;
    if (!digits(p, 4, y) || !digits(p + 5, 2, mo) || !digits(p + 8, 2, d) || !digits(p + 11, 2, h) ||
        !digits(p + 14, 2, mi) || !digits(p + 17, 2, se))
        return epoch;
    // February is listed with 29 days; the separate leap-year test refuses the 29th in other
    // years.
    static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (mo < 1 || mo > 12 || d < 1 || d > monthDays[mo - 1] || (mo == 2 && d == 29 && !leap) || h > 23 ||
        mi > 59 || se > 59)
        return epoch;
    int offset = 0;
    const char* z = p + 19;
    const qsizetype rest = n - 19;
    if (rest == 1 && *z == 'Z') {
        offset = 0;
    } else if ((rest == 6 || rest == 5) && (*z == '+' || *z == '-')) {
        int oh, om;
        if (!digits(z + 1, 2, oh))
            return epoch;
        if (rest == 6 ? (z[3] != ':' || !digits(z + 4, 2, om)) : !digits(z + 3, 2, om))
            return epoch;
        if (oh > 23 || om > 59)
            return epoch;
        offset = (oh * 60 + om) * 60 * (*z == '-' ? -1 : 1);
    } else {
        return epoch;
    }
    // The offset is subtracted because the text states local time: 12:00:00+02:00 is 10:00:00 UTC.
    const qint64 secs = daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + se - offset;
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}

// Drops white space anywhere in the text, since line breaks and indentation are common there, then
// decodes strictly. A single wrong character makes the whole result empty; no partial data is
// returned.
QByteArray parseData(Slice s) {
    QByteArray compact;
    compact.reserve(s.n);
    const char* e = s.p + s.n;
    int length = 0;
    for (const char* p = s.p; p < e; p += length) {
        if (!isSpaceAt(p, e, length))
            compact.append(p, length);
    }
    // Base64 comes in groups of four characters, so text without its closing padding is refused
    // here before the decoder sees it.
    if (compact.size() % 4 != 0)
        return {};
    auto r = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (r.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return {};
    return std::move(r.decoded);
}

// --- The tokenizer and the value builder -------------------------------------

class Reader {
public:
    Reader(const char* b, const char* e, bool transcoded, PlistReader::Work* work)
        : m_begin(b), m_end(e), m_transcoded(transcoded), m_work(work ? work : &m_ownWork) {}

    ConfigValue run();

private:
    // An open <array> or <dict>. Its items so far sit on the shared stacks from
    // `base` on, so that each container is allocated once at its final size.
    struct Container {
        bool isDict = false;
        // A separate flag, because an empty key is a valid pending key and cannot double as
        // “none”.
        bool hasPendingKey = false;
        size_t base = 0;
        QString pendingKey;
    };
    struct Entity {
        QByteArray name;
        std::string value;
        // Set for an entity declared with SYSTEM or PUBLIC. The declaration alone is accepted; a
        // reference to it fails.
        bool external = false;
    };
    // How the current element's text is held: not at all, as one untouched piece of the input, or
    // joined in m_buffer. Text in one piece is thus not copied before it is converted.
    enum class TextMode { none, run, buffer };

    // Both must never return. Callers continue as if the condition had been checked, and
    // reference() relies on this for a digit value that is set only in the valid branches.
    [[noreturn]] void fail(const char* at, const QString& what) const;
    [[noreturn]] void failEnd() const;
    int lineAt(const char* at) const;

    template <size_t N> bool startsWith(const char (&lit)[N]) const {
        return e - p >= qsizetype(N - 1) && std::memcmp(p, lit, N - 1) == 0;
    }
    bool skipWs() {
        const char* s = p;
        while (p < e && isWs(*p))
            ++p;
        return p > s;
    }
    void expect(char c, const char* what);
    Slice name();
    void quoted(Slice& out);

    void xmlDeclaration();
    void doctype();
    void entityDeclaration();
    void skipDeclaration();
    void comment();
    void processingInstruction();
    void cdata();
    void content();
    void startTag();
    void endTag();
    void attributeValue();
    void reference(std::string& out);
    void expand(const Entity& entity, const char* at, std::string& out);
    void charge(const char* at, qsizetype bytes);

    void textRun(const char* s, const char* t);
    std::string& textBuffer();
    void clearText() { m_mode = TextMode::none; }
    Slice text() const;

    void elementStarted(Slice name, const char* at);
    void elementEnded(Slice name);
    void attach(ConfigValue&& value);
    QString shared(Slice text);

    const char* m_begin;
    const char* m_end;
    const char* e = nullptr; // first byte not to read: the end, or the first invalid byte
    const char* p = nullptr;
    QString m_invalidWhat;
    bool m_transcoded;

    std::vector<Container> m_stack;
    std::vector<ConfigValue> m_elements;
    std::vector<std::pair<QString, ConfigValue>> m_entries;
    std::optional<ConfigValue> m_root;
    // Keys and short texts met lately, by a hash of their bytes.
    static constexpr qsizetype recentLength = 48;
    struct Recent {
        quint64 hash = 0;
        // -1 equals no text length, so an unused slot is never taken for a match and its
        // uninitialised bytes are not compared.
        qsizetype n = -1;
        bool hit = false;
        char bytes[recentLength];
        QString text;
    };
    Recent m_recent[512]; // indexed by nine bits of a hash
    // Names of the elements still open, innermost last. content() runs until this is empty, and
    // endTag() matches against its last entry.
    std::vector<Slice> m_open;
    std::vector<Slice> m_attributes;

    TextMode m_mode = TextMode::none;
    const char* m_runBegin = nullptr;
    const char* m_runEnd = nullptr;
    std::string m_buffer;
    std::string m_scratch;

    std::vector<Entity> m_entities;
    // Points into m_entities. That vector grows only while the document type declaration is read,
    // which is over before any reference is expanded, so the addresses hold.
    std::vector<const Entity*> m_expanding;
    // A total for the whole document, not reset between references, so many small expansions count
    // as much as one large one.
    qsizetype m_expanded = 0;
    PlistReader::Work m_ownWork;
    PlistReader::Work* m_work;
    const char* m_expansionAt = nullptr; // the outermost reference being expanded
};

// Counts from the start on each call, which is affordable because only fail() uses it. A carriage
// return followed by a line feed is one line end. For a UTF-16 document the positions are those in
// its UTF-8 form.
int Reader::lineAt(const char* at) const {
    int line = 1;
    for (const char* q = m_begin; q < at && q < m_end; ++q) {
        if (*q == '\n')
            ++line;
        else if (*q == '\r' && (q + 1 >= m_end || q[1] != '\n'))
            ++line;
    }
    return line;
}

void Reader::fail(const char* at, const QString& what) const {
    // Inside an entity's text, positions belong to that text: report the reference.
    const char* where = m_expansionAt ? m_expansionAt : at;
    throw PlistCodec::DecodeError(
        QStringLiteral("XML syntax error near line %1: %2").arg(lineAt(where)).arg(what));
}

void Reader::failEnd() const {
    // The order matters. During an expansion `e` points into the entity's text and must not be
    // compared with m_end. Otherwise a limit before m_end means that scanning ran into the first
    // invalid byte, and only what remains is a document cut short.
    if (m_expansionAt)
        fail(m_expansionAt, QStringLiteral("the text of an entity is malformed"));
    if (e < m_end)
        fail(e, m_invalidWhat);
    fail(e, QStringLiteral("the document ends too early"));
}

void Reader::expect(char c, const char* what) {
    if (p >= e)
        failEnd();
    if (*p != c)
        fail(p, QString::fromLatin1(what));
    ++p;
}

Slice Reader::name() {
    if (p >= e)
        failEnd();
    if (!isNameStart(uint8_t(*p)))
        fail(p, QStringLiteral("a name was expected"));
    const char* s = p++;
    while (p < e && isNameChar(uint8_t(*p)))
        ++p;
    return {s, p - s};
}

void Reader::quoted(Slice& out) {
    if (p >= e)
        failEnd();
    const char q = *p;
    if (q != '"' && q != '\'')
        fail(p, QStringLiteral("a quoted value was expected"));
    const char* s = ++p;
    // Looks only for the quote character that opened the value, so the other kind may appear
    // inside. References are left as they are.
    const void* close = std::memchr(p, q, size_t(e - p));
    if (!close) {
        p = e;
        failEnd();
    }
    p = static_cast<const char*>(close) + 1;
    out = {s, p - 1 - s};
}

ConfigValue Reader::run() {
    p = m_begin;
    e = firstInvalid(m_begin, m_end, m_invalidWhat);
    // The byte-order mark is valid UTF-8, so firstInvalid() lets it through and it is skipped
    // here.
    if (startsWith("\xEF\xBB\xBF"))
        p += 3;
    // White space must follow, or else an instruction such as <?xml-stylesheet ...?> would be
    // taken for the declaration.
    if (startsWith("<?xml") && e - p > 5 && isWs(p[5]))
        xmlDeclaration();
    bool doctypeSeen = false;
    bool rootSeen = false;
    for (;;) {
        skipWs();
        if (p >= e) {
            // Reached after the root element too, so an invalid byte behind an otherwise complete
            // document still fails it.
            if (e < m_end)
                fail(e, m_invalidWhat);
            if (!rootSeen)
                fail(p, QStringLiteral("the document holds no element"));
            break;
        }
        if (*p != '<')
            fail(p, rootSeen ? QStringLiteral("extra content at the end of the document")
                             : QStringLiteral("text is not allowed before the first element"));
        if (startsWith("<!--")) {
            comment();
        } else if (startsWith("<?")) {
            processingInstruction();
        } else if (startsWith("<!DOCTYPE")) {
            if (doctypeSeen || rootSeen)
                fail(p, QStringLiteral("a document type declaration is not allowed here"));
            doctype();
            doctypeSeen = true;
        } else if (rootSeen) {
            fail(p, QStringLiteral("extra content at the end of the document"));
        } else {
            // Reads the whole root element, children included, and returns behind its end tag. Its
            // name is not checked: an element that is not a known property-list type is passed
            // through, so what counts is whether some value was attached.
            content();
            rootSeen = true;
        }
    }
    // The XML was well formed but held no value, as with an empty <plist/>.
    if (!m_root)
        throw PlistCodec::DecodeError(QStringLiteral("Expected a <plist> with a top-level <dict>."));
    return std::move(*m_root);
}

void Reader::xmlDeclaration() {
    p += 5;
    bool sawVersion = false;
    for (;;) {
        const bool space = skipWs();
        if (startsWith("?>")) {
            p += 2;
            break;
        }
        if (p >= e)
            failEnd();
        if (!space)
            fail(p, QStringLiteral("malformed XML declaration"));
        const char* at = p;
        Slice attr = name();
        skipWs();
        expect('=', "malformed XML declaration");
        skipWs();
        Slice value;
        quoted(value);
        if (attr.is("version")) {
            sawVersion = true;
        } else if (attr.is("encoding")) {
            const QString enc = value.toString().toLower();
            // By now the bytes are UTF-8 whatever the file was, so only names that agree with this
            // are accepted. A UTF-16 name is right only if read() has converted the document.
            const bool ascii = enc == QLatin1String("utf-8") || enc == QLatin1String("utf8") ||
                               enc == QLatin1String("us-ascii") || enc == QLatin1String("ascii");
            const bool wide = m_transcoded && enc.startsWith(QLatin1String("utf-16"));
            if (!ascii && !wide)
                fail(at, QStringLiteral("the encoding “%1” is not supported").arg(value.toString()));
        } else if (!attr.is("standalone")) {
            fail(at, QStringLiteral("malformed XML declaration"));
        }
    }
    if (!sawVersion)
        fail(m_begin, QStringLiteral("the XML declaration has no version"));
}

void Reader::comment() {
    const char* at = p;
    p += 4;
    for (;;) {
        const void* dash = std::memchr(p, '-', size_t(e - p));
        if (!dash) {
            p = e;
            failEnd();
        }
        p = static_cast<const char*>(dash);
        if (e - p >= 2 && p[1] == '-') {
            // Two dashes must be followed directly by “>”. If the input stops after the dashes, it
            // counts as ended too early, not as a malformed comment.
            if (e - p >= 3 && p[2] == '>') {
                p += 3;
                return;
            }
            if (e - p < 3)
                failEnd();
            fail(at, QStringLiteral("“--” is not allowed inside a comment"));
        }
        ++p;
    }
}

void Reader::processingInstruction() {
    const char* at = p;
    p += 2;
    Slice target = name();
    // Setting bit 0x20 lowers ASCII letters, so XML and Xml are refused as well. Longer names that
    // begin with these letters are allowed.
    if (target.n == 3 && (target.p[0] | 0x20) == 'x' && (target.p[1] | 0x20) == 'm' &&
        (target.p[2] | 0x20) == 'l')
        fail(at, QStringLiteral("the XML declaration is allowed only at the start of the document"));
    for (;;) {
        const void* q = std::memchr(p, '?', size_t(e - p));
        if (!q) {
            p = e;
            failEnd();
        }
        p = static_cast<const char*>(q) + 1;
        if (p < e && *p == '>') {
            ++p;
            return;
        }
    }
}

void Reader::cdata() {
    p += 9; // <![CDATA[
    const char* s = p;
    for (;;) {
        const void* q = std::memchr(p, ']', size_t(e - p));
        if (!q) {
            p = e;
            failEnd();
        }
        p = static_cast<const char*>(q);
        if (e - p >= 3 && p[1] == ']' && p[2] == '>')
            break;
        if (e - p < 3)
            failEnd();
        // One step at a time, since in “]]]>” the section ends at the second bracket and the first
        // belongs to the text.
        ++p;
    }
    // Line ends inside the section follow the same rule as everywhere else.
    const char* run = s;
    // Without a carriage return the section is passed on as one run and need not be copied. With
    // “a\r\nb” the run “a” is passed, a line feed is added, the original line feed is skipped and
    // “b” starts the next run.
    for (const char* q = s; q < p; ++q) {
        if (*q == '\r') {
            textRun(run, q);
            textBuffer() += '\n';
            if (q + 1 < p && q[1] == '\n')
                ++q;
            run = q + 1;
        }
    }
    textRun(run, p);
    p += 3;
}

void Reader::doctype() {
    const char* at = p;
    p += 9;
    if (!skipWs())
        fail(p, QStringLiteral("malformed document type declaration"));
    name();
    skipWs();
    // The identifiers are stepped over and nothing is loaded. PUBLIC is followed by two quoted
    // literals, SYSTEM by one.
    if (startsWith("SYSTEM") || startsWith("PUBLIC")) {
        const bool pub = *p == 'P';
        p += 6;
        skipWs();
        Slice literal;
        quoted(literal);
        if (pub) {
            skipWs();
            quoted(literal);
        }
        skipWs();
    }
    if (p < e && *p == '[') {
        ++p;
        for (;;) {
            skipWs();
            if (p >= e)
                failEnd();
            if (*p == ']') {
                ++p;
                break;
            }
            if (startsWith("<!--")) {
                comment();
            } else if (startsWith("<?")) {
                processingInstruction();
            } else if (startsWith("<!ENTITY")) {
                entityDeclaration();
            } else if (startsWith("<!ELEMENT") || startsWith("<!ATTLIST") || startsWith("<!NOTATION")) {
                skipDeclaration();
            } else if (*p == '%') {
                // Parameter entities are never expanded; the reference is skipped.
                ++p;
                name();
                expect(';', "“;” was expected after a parameter entity reference");
            } else {
                fail(p, QStringLiteral("malformed internal subset of the document type declaration"));
            }
        }
        skipWs();
    }
    if (p >= e)
        failEnd();
    if (*p != '>')
        fail(at, QStringLiteral("malformed document type declaration"));
    ++p;
}

void Reader::skipDeclaration() {
    for (;;) {
        if (p >= e)
            failEnd();
        const char c = *p;
        if (c == '>') {
            ++p;
            return;
        }
        // A quoted literal is skipped as a unit because it may contain “>”, which would otherwise
        // end the declaration early.
        if (c == '"' || c == '\'') {
            Slice ignored;
            quoted(ignored);
        } else {
            ++p;
        }
    }
}

void Reader::entityDeclaration() {
    const char* at = p;
    p += 8;
    if (!skipWs())
        fail(p, QStringLiteral("malformed entity declaration"));
    // Parameter entities are not recorded, in keeping with their references being skipped in
    // doctype().
    if (p < e && *p == '%') {
        skipDeclaration();
        return;
    }
    Slice n = name();
    if (!skipWs())
        fail(p, QStringLiteral("malformed entity declaration"));
    Entity entity;
    entity.name = QByteArray(n.p, n.n);
    if (p < e && (*p == '"' || *p == '\'')) {
        Slice value;
        quoted(value);
        // The value is stored with its references unresolved; expand() deals with them at each
        // use. Line ends are normalised here because expand() copies characters as they stand.
        for (qsizetype i = 0; i < value.n; ++i) {
            const char c = value.p[i];
            if (c == '\r') {
                entity.value += '\n';
                if (i + 1 < value.n && value.p[i + 1] == '\n')
                    ++i;
            } else {
                entity.value += c;
            }
        }
        skipWs();
        if (p >= e)
            failEnd();
        if (*p != '>')
            fail(at, QStringLiteral("malformed entity declaration"));
        ++p;
    } else if (startsWith("SYSTEM") || startsWith("PUBLIC")) {
        entity.external = true;
        skipDeclaration();
    } else {
        fail(p, QStringLiteral("malformed entity declaration"));
    }
    for (const Entity& known : m_entities)
        if (known.name == entity.name)
            return; // the first declaration binds
    m_entities.push_back(std::move(entity));
}

// Counts first and compares afterwards, so the caller's counter already shows the excess when this
// throws.
void Reader::charge(const char* at, qsizetype bytes) {
    m_expanded += bytes;
    m_work->expandedBytes = m_expanded;
    if (m_expanded > entityBudget)
        fail(at, QStringLiteral("entity expansion exceeds the limit of %1 bytes").arg(entityBudget));
}

// Reads a reference at p ('&') and appends its UTF-8 text to `out`.
void Reader::reference(std::string& out) {
    const char* at = p;
    ++p;
    if (p < e && *p == '#') {
        ++p;
        const bool hex = p < e && *p == 'x';
        if (hex)
            ++p;
        char32_t cp = 0;
        const char* s = p;
        while (p < e && *p != ';') {
            const char c = *p;
            int v;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                v = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                v = c - 'A' + 10;
            else
                fail(at, QStringLiteral("malformed character reference"));
            cp = cp * (hex ? 16 : 10) + char32_t(v);
            // Clamping after each digit also keeps the next multiplication within 32 bits, so a
            // long run of digits cannot wrap round to a valid character.
            if (cp > 0x10FFFF)
                cp = 0x110000; // stays out of range whatever follows
            ++p;
        }
        if (p >= e)
            failEnd();
        // “&#;” has no digits and is refused, as are references to zero, to surrogates and to
        // control characters that XML does not allow.
        if (p == s || !isXmlChar(cp))
            fail(at, QStringLiteral("the character reference does not name an XML character"));
        ++p;
        appendUtf8(out, cp);
        return;
    }
    Slice n = name();
    if (p >= e)
        failEnd();
    if (*p != ';')
        fail(at, QStringLiteral("“;” was expected after an entity reference"));
    ++p;
    // The five predefined names are tested before the declared ones, so a declaration in the
    // document cannot change their meaning.
    if (n.is("amp"))
        out += '&';
    else if (n.is("lt"))
        out += '<';
    else if (n.is("gt"))
        out += '>';
    else if (n.is("quot"))
        out += '"';
    else if (n.is("apos"))
        out += '\'';
    else {
        for (const Entity& entity : m_entities) {
            if (entity.name.size() == n.n && std::memcmp(entity.name.constData(), n.p, size_t(n.n)) == 0) {
                expand(entity, at, out);
                return;
            }
        }
        fail(at, QStringLiteral("the entity “%1” is not defined").arg(n.toString()));
    }
}

// Appends the entity's text to `out`, resolving references inside it recursively through
// reference(). Only the outermost call sets and clears m_expansionAt, so errors at any level are
// reported at the place in the document where the expansion began.
void Reader::expand(const Entity& entity, const char* at, std::string& out) {
    const QString shown = QString::fromUtf8(entity.name);
    if (entity.external)
        fail(at, QStringLiteral("the external entity “%1” is not resolved").arg(shown));
    // Tested before the depth limit, so that a cycle is reported as such. Eight entities may be
    // active at once; a ninth inside them fails.
    for (const Entity* active : m_expanding)
        if (active == &entity)
            fail(at, QStringLiteral("the entity “%1” refers to itself").arg(shown));
    if (int(m_expanding.size()) >= entityNesting)
        fail(at, QStringLiteral("entities are nested too deeply"));
    m_expanding.push_back(&entity);
    ++m_work->entityReferences;
    const bool outermost = !m_expansionAt;
    if (outermost)
        m_expansionAt = at;
    // A reference costs one byte by itself, so empty entities use up the budget too.
    charge(at, 1);
    const std::string& v = entity.value;
    for (size_t i = 0; i < v.size();) {
        const char c = v[i];
        // Entities supply text only. An element inside one would need its tags tokenized from a
        // different buffer.
        if (c == '<')
            fail(at, QStringLiteral("the entity “%1” holds markup, which is not supported").arg(shown));
        if (c == '&') {
            // Parse the nested reference from the entity's own text.
            // A failure abandons the whole read, so p and e need no restoring then.
            const char* savedP = p;
            const char* savedE = e;
            // Pointing p and e at the entity's text lets reference() and name() work on it
            // unchanged, and a reference cannot run past the end of that text.
            p = v.data() + i;
            e = v.data() + v.size();
            const size_t before = out.size();
            reference(out);
            // Nested text is charged again at each level it passes through. With a = “xyz” and b =
            // “&a;&a;”, one reference to b costs 1 for itself and 1 + 3 + 3 for each a, 15 in all.
            charge(at, qsizetype(out.size() - before));
            i = size_t(p - v.data());
            p = savedP;
            e = savedE;
            continue;
        }
        out += c;
        charge(at, 1);
        ++i;
    }
    m_expanding.pop_back();
    if (outermost)
        m_expansionAt = nullptr;
}

// Checks the value and drops it, as no attribute affects the result. References are still
// resolved, so an undefined entity fails here and expansions count towards the budget.
void Reader::attributeValue() {
    if (p >= e)
        failEnd();
    const char q = *p;
    if (q != '"' && q != '\'')
        fail(p, QStringLiteral("a quoted attribute value was expected"));
    ++p;
    for (;;) {
        if (p >= e)
            failEnd();
        const char c = *p;
        if (c == q) {
            ++p;
            return;
        }
        if (c == '<')
            fail(p, QStringLiteral("“<” is not allowed in an attribute value"));
        if (c == '&') {
            m_scratch.clear();
            reference(m_scratch);
        } else {
            ++p;
        }
    }
}

// Adds a piece of input to the current text. The first piece is only remembered; a second one
// copies both into m_buffer. Since comments leave this state alone, “ab<!--x-->cd” is read as
// “abcd”. Empty pieces are ignored so that they do not force a copy.
void Reader::textRun(const char* s, const char* t) {
    if (s == t)
        return;
    switch (m_mode) {
    case TextMode::none:
        m_runBegin = s;
        m_runEnd = t;
        m_mode = TextMode::run;
        break;
    case TextMode::run:
        m_buffer.assign(m_runBegin, m_runEnd);
        m_buffer.append(s, size_t(t - s));
        m_mode = TextMode::buffer;
        break;
    case TextMode::buffer:
        m_buffer.append(s, size_t(t - s));
        break;
    }
}

// Switches to the joined form and returns the buffer to append to. clearText() resets only the
// mode, so whatever an earlier element left in the buffer has to be replaced here.
std::string& Reader::textBuffer() {
    if (m_mode == TextMode::none)
        m_buffer.clear();
    else if (m_mode == TextMode::run)
        m_buffer.assign(m_runBegin, m_runEnd);
    m_mode = TextMode::buffer;
    return m_buffer;
}

// The view is valid until the text changes again, so elementEnded() converts it before clearing.
Slice Reader::text() const {
    switch (m_mode) {
    case TextMode::none:
        return {"", 0};
    case TextMode::run:
        return {m_runBegin, m_runEnd - m_runBegin};
    case TextMode::buffer:
        return {m_buffer.data(), qsizetype(m_buffer.size())};
    }
    return {};
}

// An empty root such as <dict/> is finished by startTag() without being put on m_open, so the loop
// does not run. Nesting lives in m_open and m_stack, not in recursion, so deep documents do not
// use up the call stack.
void Reader::content() {
    startTag();
    while (!m_open.empty()) {
        const char* s = p;
#if defined(__SSE2__)
        // Sixteen bytes at a time up to the first that may end the run.
        while (e - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i stops = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('<')), _mm_cmpeq_epi8(v, _mm_set1_epi8('&'))),
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8(']'))));
            const int mask = _mm_movemask_epi8(stops);
            if (mask != 0) {
                p += __builtin_ctz(unsigned(mask));
                break;
            }
            p += 16;
        }
#endif
        // Finishes the last few bytes and decides what to do at a stop. A “]” that does not begin
        // “]]>” is ordinary text and the scan goes on.
        while (p < e) {
            const auto c = uint8_t(*p);
            if (!textStops.stop[c]) {
                ++p;
                continue;
            }
            if (c == ']') {
                if (e - p >= 3 && p[1] == ']' && p[2] == '>')
                    fail(p, QStringLiteral("“]]>” is not allowed in text"));
                ++p;
                continue;
            }
            break;
        }
        textRun(s, p);
        if (p >= e)
            failEnd();
        const char c = *p;
        // A carriage return, alone or with the line feed behind it, becomes one line feed.
        if (c == '\r') {
            textBuffer() += '\n';
            ++p;
            if (p < e && *p == '\n')
                ++p;
            continue;
        }
        if (c == '&') {
            m_scratch.clear();
            reference(m_scratch);
            textBuffer() += m_scratch;
            continue;
        }
        // c == '<'
        if (e - p < 2)
            failEnd();
        const char n = p[1];
        if (n == '/') {
            endTag();
        } else if (n == '!') {
            if (startsWith("<!--"))
                comment();
            else if (startsWith("<![CDATA["))
                cdata();
            else if (e - p < 9)
                failEnd();
            else
                fail(p, QStringLiteral("a declaration is not allowed inside an element"));
        } else if (n == '?') {
            processingInstruction();
        } else {
            startTag();
        }
    }
}

void Reader::startTag() {
    const char* at = p;
    ++p;
    const Slice n = name();
    m_attributes.clear();
    for (;;) {
        const bool space = skipWs();
        if (p >= e)
            failEnd();
        const char c = *p;
        if (c == '>') {
            ++p;
            elementStarted(n, at);
            m_open.push_back(n);
            return;
        }
        if (c == '/') {
            if (e - p < 2)
                failEnd();
            if (p[1] != '>')
                fail(p, QStringLiteral("“/>” was expected"));
            p += 2;
            // An element closed in its own tag is started and ended here without passing through
            // m_open, so it behaves like a start tag followed at once by its end tag.
            elementStarted(n, at);
            elementEnded(n);
            return;
        }
        if (!space)
            fail(p, QStringLiteral("whitespace is required between attributes"));
        const char* attrAt = p;
        const Slice attr = name();
        // A linear search is enough for the few attributes a tag has; the list is emptied at each
        // start tag.
        for (const Slice& seen : m_attributes)
            if (seen == attr)
                fail(attrAt, QStringLiteral("the attribute “%1” is given twice").arg(attr.toString()));
        m_attributes.push_back(attr);
        skipWs();
        expect('=', "“=” was expected after an attribute name");
        skipWs();
        attributeValue();
    }
}

void Reader::endTag() {
    const char* at = p;
    // Nearly every end tag closes the open element at once: "</" name ">".
    const Slice& open = m_open.back();
    // Two characters, the name and “>” make open.n + 3 bytes. Requiring “>” right behind the name
    // keeps </dictx> from matching <dict>. Forms such as “</dict >” and all mismatches take the
    // slower path below.
    if (e - p >= open.n + 3 && p[open.n + 2] == '>' && std::memcmp(p + 2, open.p, size_t(open.n)) == 0) {
        p += open.n + 3;
        // A copy is needed because `open` refers to the entry that pop_back() removes.
        const Slice n = open;
        m_open.pop_back();
        elementEnded(n);
        return;
    }
    p += 2;
    const Slice n = name();
    skipWs();
    expect('>', "“>” was expected to close the end tag");
    if (!(m_open.back() == n))
        fail(at, QStringLiteral("the end tag </%1> does not match <%2>")
                     .arg(n.toString(), m_open.back().toString()));
    m_open.pop_back();
    elementEnded(n);
}

void Reader::elementStarted(Slice n, const char* at) {
    // Text that precedes a child is dropped here, and elementEnded() drops the child's own. This
    // removes the indentation between elements, and it means that <string>a<b/>c</string> yields
    // “c”.
    clearText();
    const bool isArray = n.is("array");
    if (isArray || n.is("dict")) {
        // Only arrays and dictionaries count towards the limit: 512 may be open at once and the
        // next one fails.
        if (int(m_stack.size()) >= PlistCodec::maxDepth)
            fail(at, QStringLiteral("nesting deeper than %1 levels").arg(PlistCodec::maxDepth));
        m_stack.emplace_back();
        m_stack.back().isDict = !isArray;
        // Records where this container's items begin. Arrays and dictionaries collect on different
        // stacks, so each takes the size of its own.
        m_stack.back().base = isArray ? m_elements.size() : m_entries.size();
    }
}

// Hands a finished value to the innermost open container, or makes it the root if there is none. A
// container must be taken off m_stack before it is attached, or it would be added to itself.
void Reader::attach(ConfigValue&& value) {
    if (m_stack.empty()) {
        m_root = std::move(value); // the last top-level value wins
        return;
    }
    Container& top = m_stack.back();
    if (!top.isDict) {
        m_elements.push_back(std::move(value));
    } else if (top.hasPendingKey) {
        // The key waits in the container until its value is complete. Were it pushed earlier, the
        // entries of a nested dictionary would end up above it on the shared stack.
        m_entries.emplace_back(std::move(top.pendingKey), std::move(value));
        top.hasPendingKey = false;
    } else {
        throw PlistCodec::DecodeError(QStringLiteral("Value without a <key> inside <dict>"));
    }
}

// Configurations repeat the same keys and short texts in every item, so a text
// met before is shared rather than decoded and allocated again.
QString Reader::shared(Slice t) {
    // The upper limit is also the size of Recent::bytes, so the copy at the end of this function
    // fits.
    if (t.n == 0 || t.n > recentLength)
        return t.toString();
    // The first and last eight bytes (overlapping in short texts) and the length.
    quint64 head = 0, tail = 0;
    std::memcpy(&head, t.p, size_t(std::min<qsizetype>(t.n, 8)));
    if (t.n > 8)
        std::memcpy(&tail, t.p + t.n - 8, 8);
    const quint64 hash = (head * 0x9E3779B97F4A7C15ULL) ^ ((tail + quint64(t.n)) * 0xC2B2AE3D27D4EB4FULL);
    Recent& recent = m_recent[hash >> 55]; // the top nine bits, which every byte reaches
    // The hash covers only the ends and the length, so longer texts that differ in the middle
    // collide; the full comparison is what decides.
    if (recent.hash == hash && recent.n == t.n && std::memcmp(recent.bytes, t.p, size_t(t.n)) == 0) {
        recent.hit = true;
        return recent.text;
    }
    // A text met once (a label, a path) must not push out one that keeps coming
    // back (a key): an entry that was met again since it came gets a second chance.
    if (recent.hit) {
        recent.hit = false;
        return t.toString();
    }
    recent.hash = hash;
    recent.n = t.n;
    std::memcpy(recent.bytes, t.p, size_t(t.n));
    recent.text = t.toString();
    return recent.text;
}

// Turns the closed element into a value and attaches it. Switching on the name's length first
// limits the string comparisons. Names that match nothing, among them “plist”, create no value,
// and their children have already been attached to the enclosing container or the root.
void Reader::elementEnded(Slice n) {
    switch (n.n) {
    case 3:
        if (n.is("key")) {
            if (m_stack.empty() || !m_stack.back().isDict)
                throw PlistCodec::DecodeError(QStringLiteral("<key> outside of <dict>"));
            Container& top = m_stack.back();
            // A second <key> before any value replaces the first, and a key still waiting when the
            // dictionary closes is left out of it.
            top.pendingKey = shared(text());
            top.hasPendingKey = true;
        }
        break;
    case 4:
        if (n.is("dict")) {
            if (!m_stack.empty()) {
                // End tags have been matched to their start tags, so the top of m_stack is this
                // very dictionary, and the entries from `base` on are its own.
                const size_t base = m_stack.back().base;
                ConfigDict d = ConfigDict::takeEntries(m_entries, base);
                m_stack.pop_back();
                attach(ConfigValue(std::move(d)));
            }
        } else if (n.is("true")) {
            attach(ConfigValue(true));
        } else if (n.is("real")) {
            const Slice t = text();
            attach(ConfigValue(parseReal(trimmed(t.p, t.n))));
        } else if (n.is("date")) {
            const Slice t = text();
            attach(ConfigValue(parseDate(trimmed(t.p, t.n))));
        } else if (n.is("data")) {
            // Not trimmed, since parseData() removes all white space itself.
            attach(ConfigValue(parseData(text())));
        }
        break;
    case 5:
        if (n.is("array")) {
            if (!m_stack.empty()) {
                const size_t base = m_stack.back().base;
                ConfigArray a;
                a.reserve(qsizetype(m_elements.size() - base));
                for (auto it = m_elements.begin() + qsizetype(base); it != m_elements.end(); ++it)
                    a.append(std::move(*it));
                // Removes the moved-from elements, so that the stack again ends with the items of
                // the enclosing array.
                m_elements.resize(base);
                m_stack.pop_back();
                attach(ConfigValue(std::move(a)));
            }
        } else if (n.is("false")) {
            attach(ConfigValue(false));
        }
        break;
    case 6:
        if (n.is("string"))
            attach(ConfigValue(shared(text())));
        break;
    case 7:
        if (n.is("integer")) {
            const Slice t = text();
            attach(ConfigValue(parseInteger(trimmed(t.p, t.n))));
        }
        break;
    default:
        break;
    }
    clearText();
}

} // namespace

ConfigValue PlistReader::read(const QByteArray& bytes, Work* work) {
    // A byte-order mark of UTF-16 is the one way to tell a wide document apart;
    // such a document is read through its UTF-8 form.
    if (bytes.size() >= 2 && ((uchar(bytes[0]) == 0xFE && uchar(bytes[1]) == 0xFF) ||
                              (uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xFE))) {
        QStringDecoder decoder(uchar(bytes[0]) == 0xFE ? QStringConverter::Utf16BE
                                                       : QStringConverter::Utf16LE);
        // The two bytes of the mark are left out of the conversion; their order has already chosen
        // the decoder.
        const QString wide = decoder(bytes.mid(2));
        const QByteArray narrow = wide.toUtf8();
        // `narrow` must live until run() returns, because the Reader points into it. The result
        // does not: its strings and data are decoded into storage of their own.
        return Reader(narrow.constData(), narrow.constData() + narrow.size(), true, work).run();
    }
    return Reader(bytes.constData(), bytes.constData() + bytes.size(), false, work).run();
}
