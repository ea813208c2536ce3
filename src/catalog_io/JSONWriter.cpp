// The writer half of JSONCodec: the document text of a value.
#include "JSONCodec.h"

#include "GraphemeBoundaries.h"

#include "model/ConfigDict.h"
#include "model/PlistCodec.h"
#include "model/ValuePrefetch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JSONCodec {

namespace {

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

} // namespace JSONCodec
