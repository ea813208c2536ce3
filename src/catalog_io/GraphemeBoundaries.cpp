#include "GraphemeBoundaries.h"

bool GraphemeBoundaries::certain(qsizetype j) const {
    if (j <= 0 || j >= m_n)
        return true;
    const char16_t a = m_s[j - 1], b = m_s[j];
    if (a == u'\r' && b == u'\n')
        return false;
    return (a < 0x80 && b < 0x80) || nextToControl(a, b);
}

// Makes the finder cover the stretch between the certain boundaries around j.
void GraphemeBoundaries::segment(qsizetype j) {
    if (m_finder && m_from < j && j < m_to)
        return;
    qsizetype from = j - 1;
    while (!certain(from))
        --from;
    qsizetype to = j + 1;
    while (!certain(to))
        ++to;
    m_from = from;
    m_to = to;
    m_finder = std::make_unique<QTextBoundaryFinder>(QTextBoundaryFinder::Grapheme,
                                                     reinterpret_cast<const QChar*>(m_s + from), to - from);
}

bool GraphemeBoundaries::splitsPair(qsizetype j) const {
    return j > 0 && j < m_n && QChar::isHighSurrogate(m_s[j - 1]) && QChar::isLowSurrogate(m_s[j]);
}

bool GraphemeBoundaries::segmentedBoundary(qsizetype j) {
    segment(j);
    m_finder->setPosition(j - m_from);
    return m_finder->isAtBoundary();
}

qsizetype GraphemeBoundaries::segmentedNext(qsizetype i) {
    segment(i + 1);
    m_finder->setPosition(i - m_from);
    for (;;) {
        const qsizetype end = m_finder->toNextBoundary();
        if (end < 0)
            return m_to;
        if (!splitsPair(m_from + end))
            return m_from + end;
    }
}

static bool joined(const QString& text, qsizetype at) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(at);
    return !finder.isAtBoundary();
}

bool GraphemeBoundaries::joinsAfterAscii(char32_t c) {
    return joined(QLatin1Char('a') + QString::fromUcs4(&c, 1), 1);
}

bool GraphemeBoundaries::joinsBeforeAscii(char32_t c) {
    const QString scalar = QString::fromUcs4(&c, 1);
    return joined(scalar + QLatin1Char('a'), scalar.size());
}
