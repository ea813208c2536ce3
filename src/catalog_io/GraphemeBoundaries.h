#pragma once

#include <QTextBoundaryFinder>
#include <QtGlobal>

#include <memory>

// Boundaries of user-perceived characters (grapheme clusters) in UTF-16 text,
// found without segmenting wherever ASCII makes them certain: between two ASCII
// characters other than CR LF, and next to an ASCII control. Elsewhere the
// platform's grapheme segmentation of the surrounding stretch decides. A stretch
// between two certain boundaries segments alone exactly as it does inside the
// whole text, so each stretch is segmented at most once when positions only grow
// and ASCII text costs nothing extra. Next to ASCII the standard rules hold even
// where the platform's tailoring for Indic scripts would carry a script's context
// across digits and spaces, and a surrogate pair is never split (the platform's
// segmentation can split one after Indic marks or a lone surrogate).
// The text must outlive the object.
class GraphemeBoundaries {
public:
    GraphemeBoundaries(const char16_t* text, qsizetype size) : m_s(text), m_n(size) {}

    // Whether a character starts (or the text ends) at j; 0 and size are boundaries.
    bool isBoundary(qsizetype j) {
        if (j <= 0 || j >= m_n)
            return true;
        const char16_t a = m_s[j - 1], b = m_s[j];
        if (a < 0x80 && b < 0x80)
            return !(a == u'\r' && b == u'\n');
        if (nextToControl(a, b))
            return true;
        if (QChar::isHighSurrogate(a) && QChar::isLowSurrogate(b))
            return false;
        return segmentedBoundary(j);
    }

    // The end of the character that starts at the boundary i (i < size).
    qsizetype next(qsizetype i) {
        if (i + 1 >= m_n)
            return m_n;
        const char16_t a = m_s[i], b = m_s[i + 1];
        if (a < 0x80 && b < 0x80)
            return (a == u'\r' && b == u'\n') ? i + 2 : i + 1;
        if (nextToControl(a, b))
            return i + 1;
        return segmentedNext(i);
    }

    // Whether the scalar c joins an ASCII letter that stands right before it
    // (a combining mark), or right after it (a prepended concatenation mark).
    static bool joinsAfterAscii(char32_t c);
    static bool joinsBeforeAscii(char32_t c);

private:
    static bool isAsciiControl(char16_t c) { return c < 0x20 || c == 0x7f; }
    static bool nextToControl(char16_t a, char16_t b) { return isAsciiControl(a) || isAsciiControl(b); }
    bool certain(qsizetype j) const;
    bool splitsPair(qsizetype j) const;
    void segment(qsizetype j);
    bool segmentedBoundary(qsizetype j);
    qsizetype segmentedNext(qsizetype i);

    const char16_t* m_s;
    qsizetype m_n;
    qsizetype m_from = 0, m_to = 0;
    std::unique_ptr<QTextBoundaryFinder> m_finder;
};
