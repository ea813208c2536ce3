/*
 * Turns a ConfigValue tree into property-list text in one depth-first walk, and holds the number
 * and date formats which that text uses. Each encoding call creates its own Writer, lets it append
 * to a single growing buffer and takes the bytes out with finish(), after which that Writer is
 * spent. One encodeData overload splices in element texts supplied by the caller instead of
 * walking those elements; their indentation is absolute, so they have to match what encodeElement
 * produces. The search for unwritable characters is a separate walk that encoding does not run, so
 * a caller who needs the answer must ask for it first. Decoding is handed to PlistReader.
 */
#include "PlistCodec.h"

#include "ConfigDict.h"
#include "PlistReader.h"
#include "ValuePrefetch.h"

#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Must stay ahead of Writer::document(): the class declares the array without a bound, and the
// sizeof there compiles only once this definition has completed the type.
const char PlistCodec::header[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                  "<plist version=\"1.0\">\n";

namespace {

// Shortest round-trip digits, laid out as the platform's double description
// does: fixed notation for exponents -4..15 (always with a fraction), else
// d.ddde±XX. Returns the number of characters written (at most 32).
int formatReal(double r, char* out) {
    // NaN and the infinities have to leave here, because the code below expects digits followed by
    // an exponent, which to_chars does not give for them.
    if (std::isnan(r)) {
        std::memcpy(out, "nan", 3);
        return 3;
    }
    if (std::isinf(r)) {
        if (r < 0) {
            std::memcpy(out, "-inf", 4);
            return 4;
        }
        std::memcpy(out, "inf", 3);
        return 3;
    }
    char sci[40];
    // Without a precision argument to_chars yields the fewest digits that read back as the same
    // double. The rest only rearranges them: 1234.5 arrives as 1.2345e+03 and is split into the
    // digits 12345 and the exponent 3. Negative zero keeps its sign and ends as -0.0.
    auto res = std::to_chars(sci, sci + sizeof sci, r, std::chars_format::scientific);
    const char* s = sci;
    const char* end = res.ptr;
    char* o = out;
    if (*s == '-') {
        *o++ = '-';
        ++s;
    }
    char digits[24];
    int nd = 0;
    while (s < end && *s != 'e') {
        if (*s != '.')
            digits[nd++] = *s;
        ++s;
    }
    int exp = 0;
    // from_chars does not accept a leading plus sign, so it is stepped over; a minus sign is left
    // for it to read.
    std::from_chars(s + 1 + (s[1] == '+' ? 1 : 0), end, exp);
    // Fixed notation puts the point after digit exp + 1. Digits 12345 with exponent 3 give 1234.5;
    // digits 12 with exponent 3 are padded to 1200.0; digits 12 with exponent -4 get three zeros
    // after the point, 0.00012. From 16 up and from -5 down the exponent form is used, as in
    // 1.5e+20 and 1e-05.
    if (exp >= -4 && exp < 16) {
        if (exp >= 0) {
            for (int i = 0; i <= exp; ++i)
                *o++ = i < nd ? digits[i] : '0';
            *o++ = '.';
            if (nd > exp + 1) {
                for (int i = exp + 1; i < nd; ++i)
                    *o++ = digits[i];
            } else {
                *o++ = '0';
            }
        } else {
            *o++ = '0';
            *o++ = '.';
            for (int i = 0; i < -exp - 1; ++i)
                *o++ = '0';
            for (int i = 0; i < nd; ++i)
                *o++ = digits[i];
        }
    } else {
        *o++ = digits[0];
        if (nd > 1) {
            *o++ = '.';
            for (int i = 1; i < nd; ++i)
                *o++ = digits[i];
        }
        *o++ = 'e';
        *o++ = exp < 0 ? '-' : '+';
        int a = exp < 0 ? -exp : exp;
        if (a < 10)
            *o++ = '0';
        // A double's decimal exponent has at most three digits, so four characters are enough.
        // One-digit exponents have already received their leading zero.
        auto er = std::to_chars(o, o + 4, a);
        o = er.ptr;
    }
    return int(o - out);
}

void twoDigits(char* o, int v) {
    o[0] = char('0' + v / 10);
    o[1] = char('0' + v % 10);
}

// Writes yyyy-MM-ddTHH:mm:ssZ; returns the number of characters (20 for years 0–9999).
int formatDate(const QDateTime& date, char* out) {
    // An invalid date is written as the 1970 instant, which is also what the reader returns for a
    // date it cannot parse.
    qint64 ms = date.isValid() ? date.toMSecsSinceEpoch() : 0;
    // Division truncates towards zero, so instants before 1970 need one more step down. For ms =
    // -1 this gives secs = -1, days = -1 and sod = 86399, that is 1969-12-31T23:59:59Z.
    qint64 secs = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
    qint64 days = secs / 86400 - (secs % 86400 < 0 ? 1 : 0);
    qint64 sod = secs - days * 86400;
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    qint64 z = days + 719468;
    // Years are counted from 1 March, which puts the leap day last, in eras of 400 years or 146097
    // days. For 1970-01-01, z is 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, giving day
    // 1 of month 1 in March-based year 1969. January and February belong to the next civil year,
    // hence the increment below.
    qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    qint64 doe = z - era * 146097;
    qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    qint64 y = yoe + era * 400;
    qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    qint64 mp = (5 * doy + 2) / 153;
    int d = int(doy - (153 * mp + 2) / 5 + 1);
    int m = int(mp < 10 ? mp + 3 : mp - 9);
    if (m <= 2)
        ++y;
    char* o = out;
    if (y >= 0 && y <= 9999) {
        twoDigits(o, int(y / 100));
        twoDigits(o + 2, int(y % 100));
        o += 4;
    } else {
        // Years outside 0 to 9999 are written as plain numbers without padding, so the result is
        // no longer 20 characters long and callers must use the returned count.
        o = std::to_chars(o, o + 24, y).ptr;
    }
    *o++ = '-';
    twoDigits(o, m);
    o += 2;
    *o++ = '-';
    twoDigits(o, d);
    o += 2;
    *o++ = 'T';
    twoDigits(o, int(sod / 3600));
    o += 2;
    *o++ = ':';
    twoDigits(o, int(sod / 60 % 60));
    o += 2;
    *o++ = ':';
    twoDigits(o, int(sod % 60));
    o += 2;
    *o++ = 'Z';
    return int(o - out);
}

// Append-only output buffer together with the walk over the value. m_buf is kept resized to its
// whole capacity, so m_len, not the array's size, says how much text there is. m_d caches the data
// pointer and is valid only until the next grow().
class Writer {
public:
    // The buffer starts at `expected` and doubles when full, so a large document
    // is moved only a few times, which costs less than walking the value twice
    // to size it up front.
    explicit Writer(qsizetype expected) { grow(expected); }

    // Cuts the buffer back to the text and moves it out, so nothing may be written afterwards.
    // With 8000 bytes of text, more than 1000 spare bytes cause the squeeze; less slack is kept to
    // save a reallocation.
    QByteArray finish() {
        m_buf.truncate(m_len);
        if (m_cap - m_len > m_len / 8)
            m_buf.squeeze(); // give back what the last doubling took beyond the text
        return std::move(m_buf);
    }

    // With `lists`, the elements of the top-level dictionary's n-th entry are the texts
    // lists[n] where that list is not empty.
    void document(const ConfigValue& value, const QList<QByteArrayList>* lists = nullptr) {
        put(PlistCodec::header, sizeof PlistCodec::header - 1);
        tabs(0);
        body(value, 0, lists);
        lit("\n</plist>\n");
    }

    // The value as written at `depth`, without the indentation of its first line.
    void body(const ConfigValue& v, int depth, const QList<QByteArrayList>* lists = nullptr) {
        switch (v.kind()) {
        case ConfigValue::Kind::string: {
            const QString& s = *v.asString();
            if (s.isEmpty()) {
                lit("<string/>");
            } else {
                lit("<string>");
                text(s);
                lit("</string>");
            }
            break;
        }
        case ConfigValue::Kind::boolean:
            if (*v.asBool())
                lit("<true/>");
            else
                lit("<false/>");
            break;
        case ConfigValue::Kind::integer: {
            char b[24];
            auto r = std::to_chars(b, b + sizeof b, *v.asInt());
            lit("<integer>");
            put(b, r.ptr - b);
            lit("</integer>");
            break;
        }
        case ConfigValue::Kind::real: {
            char b[40];
            int n = formatReal(*v.asReal(), b);
            lit("<real>");
            put(b, n);
            lit("</real>");
            break;
        }
        case ConfigValue::Kind::date: {
            char b[48];
            int n = formatDate(*v.asDate(), b);
            lit("<date>");
            put(b, n);
            lit("</date>");
            break;
        }
        case ConfigValue::Kind::data: {
            lit("<data>");
            const QByteArray b64 = v.asData()->toBase64();
            put(b64.constData(), b64.size());
            lit("</data>");
            break;
        }
        case ConfigValue::Kind::array: {
            const ConfigArray& a = v.array();
            if (a.isEmpty()) {
                lit("<array/>");
                break;
            }
            lit("<array>\n");
            for (qsizetype i = 0; i < a.size(); ++i) {
                prefetchAhead(a, i);
                tabs(depth + 1);
                body(a.at(i), depth + 1);
                lit("\n");
            }
            tabs(depth);
            lit("</array>");
            break;
        }
        case ConfigValue::Kind::dict: {
            const ConfigDict& d = v.dict();
            if (d.isEmpty()) {
                lit("<dict/>");
                break;
            }
            lit("<dict>\n");
            prefetchEntries(d);
            qsizetype n = 0;
            for (const auto& e : d) {
                tabs(depth + 1);
                lit("<key>");
                text(e.key);
                lit("</key>\n");
                tabs(depth + 1);
                // `lists` runs parallel to the dictionary's iteration order, with `n` as the
                // shared position. It is not passed on to nested calls, so replacement texts apply
                // to the top level alone, and an empty list means the value is walked as usual.
                if (lists && !lists->at(n).isEmpty())
                    elements(lists->at(n), depth + 1);
                else
                    body(e.value, depth + 1);
                lit("\n");
                ++n;
            }
            tabs(depth);
            lit("</dict>");
            break;
        }
        }
    }

private:
    // Writes an array from finished element texts. The caller passes depth 1 for a list in the
    // top-level dictionary, so the elements land at depth 2, the depth that encodeElement assumes.
    // The texts are copied byte for byte, without a check.
    void elements(const QByteArrayList& texts, int depth) {
        lit("<array>\n");
        for (const QByteArray& t : texts) {
            tabs(depth + 1);
            put(t.constData(), t.size());
            lit("\n");
        }
        tabs(depth);
        lit("</array>");
    }

    void reserve(qsizetype extra) {
        if (m_len + extra > m_cap)
            grow(m_len + extra);
    }
    // Grows to twice the capacity or to `need`, whichever is more. The second resize claims
    // whatever the allocator gave beyond the request, so that m_cap bytes may be written directly.
    // m_d has to be fetched again last, since either resize can move the data.
    void grow(qsizetype need) {
        m_buf.resize(std::max(need, m_cap * 2));
        m_cap = m_buf.capacity();
        m_buf.resize(m_cap);
        m_d = m_buf.data();
    }
    void put(const char* s, qsizetype n) {
        reserve(n);
        std::memcpy(m_d + m_len, s, size_t(n));
        m_len += n;
    }
    template <size_t N> void lit(const char (&s)[N]) { put(s, qsizetype(N - 1)); }
    void tabs(int depth) {
        reserve(depth);
        std::memset(m_d + m_len, '\t', size_t(depth));
        m_len += depth;
    }

    // UTF-16 to UTF-8 with &, <, > escaped and a carriage return written as a
    // character reference, so that XML's line-end rule cannot turn it into a line feed.
    void text(const QString& s) {
        const qsizetype n = s.size();
        // Five bytes per UTF-16 unit is the worst case: &amp; and &#13; take five, other units at
        // most three, and a surrogate pair four for two units. This one reservation is why the
        // loops below write through `o` with no further bounds checks.
        reserve(n * 5);
        const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
        char* o = m_d + m_len;
        qsizetype i = 0;
#if defined(__SSE2__)
        // Eight units at a time while they are ASCII that needs no reference.
        const __m128i notAscii = _mm_set1_epi16(short(0xff80));
        const __m128i amp = _mm_set1_epi16('&'), lt = _mm_set1_epi16('<'), gt = _mm_set1_epi16('>');
        const __m128i cr = _mm_set1_epi16('\r');
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(u + i));
            const __m128i special =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, amp), _mm_cmpeq_epi16(v, lt)),
                             _mm_or_si128(_mm_cmpeq_epi16(v, gt), _mm_cmpeq_epi16(v, cr)));
            const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, notAscii), _mm_setzero_si128());
            // A lane is all ones only if its unit is ASCII and none of the four escaped
            // characters, so 0xffff means that all eight can be narrowed and stored. At the first
            // block that fails, the loop below takes over for the rest of the string.
            if (_mm_movemask_epi8(_mm_andnot_si128(special, ascii)) != 0xffff)
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
            o += 8;
        }
#endif
        for (; i < n; ++i) {
            char16_t c = u[i];
            if (c < 0x80) {
                switch (c) {
                case '&':
                    std::memcpy(o, "&amp;", 5);
                    o += 5;
                    break;
                case '<':
                    std::memcpy(o, "&lt;", 4);
                    o += 4;
                    break;
                case '>':
                    std::memcpy(o, "&gt;", 4);
                    o += 4;
                    break;
                case '\r':
                    std::memcpy(o, "&#13;", 5);
                    o += 5;
                    break;
                default:
                    *o++ = char(c);
                }
            } else if (c < 0x800) {
                *o++ = char(0xC0 | (c >> 6));
                *o++ = char(0x80 | (c & 0x3F));
            } else if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
                // Joins the two halves: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                // The extra increment skips the low half, which would otherwise be taken for a
                // lone surrogate.
                char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (u[i + 1] - 0xDC00);
                ++i;
                *o++ = char(0xF0 | (cp >> 18));
                *o++ = char(0x80 | ((cp >> 12) & 0x3F));
                *o++ = char(0x80 | ((cp >> 6) & 0x3F));
                *o++ = char(0x80 | (cp & 0x3F));
            } else {
                if (c >= 0xD800 && c < 0xE000)
                    c = 0xFFFD; // a lone surrogate has no UTF-8 form
                *o++ = char(0xE0 | (c >> 12));
                *o++ = char(0x80 | ((c >> 6) & 0x3F));
                *o++ = char(0x80 | (c & 0x3F));
            }
        }
        m_len = o - m_d;
    }

    QByteArray m_buf;
    char* m_d = nullptr;
    qsizetype m_len = 0;
    qsizetype m_cap = 0;
};

// XML 1.0 Char, as seen in UTF-16: the first code point outside it, if any
// (U+0000 is one of them, so "none" can't be a code point).
std::optional<char32_t> firstUnwritable(const QString& s) {
    const char16_t* u = reinterpret_cast<const char16_t*>(s.constData());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t c = u[i];
        if (c >= 0x20 && c < 0xD800)
            continue;
        if (c < 0x20) {
            if (c == '\t' || c == '\n' || c == '\r')
                continue;
            return c;
        }
        // A high surrogate is fine only with a low one right behind it, and both are skipped
        // together. A low surrogate that reaches the test further down therefore has no partner.
        if (c < 0xDC00) {
            if (i + 1 < n && u[i + 1] >= 0xDC00 && u[i + 1] < 0xE000) {
                ++i;
                continue;
            }
            return c;
        }
        if (c < 0xE000 || c == 0xFFFE || c == 0xFFFF)
            return c;
    }
    return std::nullopt;
}

// Makes control characters in a key visible for messages: 0x01 is shown as U+2401. The search
// itself looks at the unchanged key.
QString shownKey(const QString& key) {
    QString out;
    out.reserve(key.size());
    for (QChar c : key)
        out += c.unicode() < 0x20 ? QChar(0x2400 + c.unicode()) : c; // control pictures
    return out;
}

// Depth-first search that stops at the first hit. `path` is one string shared by the whole
// recursion: each step appends its part and truncates it again when the branch holds nothing, so
// on success it still names the place found.
bool findIn(const ConfigValue& v, QString& path, PlistCodec::UnwritableText& found) {
    switch (v.kind()) {
    case ConfigValue::Kind::string:
        if (const std::optional<char32_t> c = firstUnwritable(*v.asString())) {
            found.keyPath = path;
            found.character = *c;
            return true;
        }
        return false;
    case ConfigValue::Kind::array: {
        const ConfigArray& a = v.array();
        for (qsizetype i = 0; i < a.size(); ++i) {
            const qsizetype mark = path.size();
            path += QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
            if (findIn(a.at(i), path, found))
                return true;
            path.truncate(mark);
        }
        return false;
    }
    case ConfigValue::Kind::dict:
        for (const auto& e : v.dict()) {
            const qsizetype mark = path.size();
            if (!path.isEmpty())
                path += QLatin1Char('.');
            path += shownKey(e.key);
            // The key is tested before its value because it comes first in the document.
            if (const std::optional<char32_t> c = firstUnwritable(e.key)) {
                found.keyPath = path;
                found.inKey = true;
                found.character = *c;
                return true;
            }
            if (findIn(e.value, path, found))
                return true;
            path.truncate(mark);
        }
        return false;
    default:
        return false;
    }
}

} // namespace

QString PlistCodec::UnwritableText::message() const {
    const QString code = QStringLiteral("U+") +
                         QString::number(uint(character), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    const QString what = character < 0x20 ? QStringLiteral("the control character ") + code
                                          : QStringLiteral("the character ") + code;
    if (keyPath.isEmpty())
        return QStringLiteral("The text holds %1, which a property list cannot carry.").arg(what);
    // The two-argument arg() fills both places in one pass, so a “%2” that is part of a key stays
    // as it is; chained calls would replace it.
    if (inKey)
        return QStringLiteral("The key “%1” holds %2, which a property list cannot carry.")
            .arg(keyPath, what);
    return QStringLiteral("“%1” holds %2, which a property list cannot carry.").arg(keyPath, what);
}

std::optional<PlistCodec::UnwritableText> PlistCodec::findUnwritableText(const ConfigValue& value) {
    QString path;
    UnwritableText found;
    if (findIn(value, path, found))
        return found;
    return std::nullopt;
}

QByteArray PlistCodec::encodeData(const ConfigValue& value) {
    Writer w(4096);
    w.document(value);
    return w.finish();
}

QByteArray PlistCodec::encodeData(const ConfigValue& value, const ElementTexts& texts) {
    const ConfigDict* dict = value.asDict();
    // With no top-level entries there is nothing to splice in, and `texts` is not called.
    if (!dict || dict->isEmpty())
        return encodeData(value);
    QList<QByteArrayList> lists;
    lists.reserve(dict->size());
    // The element texts are most of the document: with them counted, the
    // buffer seldom has to grow.
    qsizetype expected = 4096;
    for (const auto& e : *dict) {
        const ConfigArray* array = e.value.asArray();
        // One list is appended for each entry, empty ones included, so that positions agree with
        // the dictionary's order. `texts` is asked for non-empty arrays only; if it returns
        // nothing, the array is written from its values.
        lists.append(array && !array->isEmpty() ? texts(e.key, *array) : QByteArrayList());
        Q_ASSERT(lists.last().isEmpty() || lists.last().size() == array->size());
        for (const QByteArray& t : lists.last())
            expected += 2 + t.size() + 1;
    }
    Writer w(expected);
    w.document(value, &lists);
    return w.finish();
}

QByteArray PlistCodec::encodeElement(const ConfigValue& element) {
    Writer w(256);
    // The dictionary is at depth 0, its list at 1 and the element at 2. Every later line of the
    // element carries tabs counted from there, so the result fits no other depth.
    w.body(element, 2);
    return w.finish();
}

QString PlistCodec::encodeString(const ConfigValue& value) {
    return QString::fromUtf8(encodeData(value));
}

ConfigValue PlistCodec::decode(const QByteArray& bytes) {
    return PlistReader::read(bytes);
}

QString PlistCodec::realText(double value) {
    char b[40];
    return QString::fromLatin1(b, formatReal(value, b));
}

// Fractions of a second are dropped towards the earlier second, and an invalid date gives
// 1970-01-01T00:00:00Z.
QString PlistCodec::isoString(const QDateTime& date) {
    char b[48];
    return QString::fromLatin1(b, formatDate(date, b));
}
