#include "InlineMarkdown.h"

#include <QHash>

#include <algorithm>
#include <iterator>

#include <optional>

namespace {

bool isAsciiPunctuation(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x21 && u <= 0x2f) || (u >= 0x3a && u <= 0x40) || (u >= 0x5b && u <= 0x60) ||
           (u >= 0x7b && u <= 0x7e);
}

bool isPunctuation(QChar c) {
    return isAsciiPunctuation(c) || c.isPunct() || c.isSymbol();
}

// One piece of the text on its way to styled text.
struct Node {
    enum class Type { text, delimiter, bracket };
    Type type = Type::text;
    QString text;
    quint8 styles = 0;
    // Delimiter runs and brackets.
    QChar delimiter;
    int count = 0;
    int originalCount = 0;
    bool canOpen = false;
    bool canClose = false;
    bool image = false; // "![" bracket
    bool active = true;
};

class Parser {
public:
    explicit Parser(const QString& s) : m_s(s) {}

    StyledText run() {
        while (m_i < m_s.size())
            step();
        flushText();
        processEmphasis(0);
        return assemble();
    }

private:
    void step() {
        const QChar c = m_s.at(m_i);
        switch (c.unicode()) {
        case u'\\':
            escape();
            return;
        case u'`':
            codeSpan();
            return;
        case u'*':
        case u'_':
        case u'~':
            delimiterRun(c);
            return;
        case u'!':
            if (m_i + 1 < m_s.size() && m_s.at(m_i + 1) == u'[') {
                openBracket(true);
                return;
            }
            break;
        case u'[':
            openBracket(false);
            return;
        case u']':
            closeBracket();
            return;
        case u'<':
            if (autolink())
                return;
            break;
        case u'&':
            if (entity())
                return;
            break;
        default:
            break;
        }
        m_pending.append(c);
        ++m_i;
    }

    void flushText() {
        if (m_pending.isEmpty())
            return;
        Node n;
        n.text = m_pending;
        m_nodes.append(n);
        m_pending.clear();
    }

    void escape() {
        if (m_i + 1 < m_s.size()) {
            const QChar next = m_s.at(m_i + 1);
            if (isAsciiPunctuation(next)) {
                m_pending.append(next);
                m_i += 2;
                return;
            }
            if (next == u'\n') { // a hard line break: the break stays, the backslash goes
                m_pending.append(next);
                m_i += 2;
                return;
            }
        }
        m_pending.append(u'\\');
        ++m_i;
    }

    void codeSpan() {
        qsizetype run = 0;
        while (m_i + run < m_s.size() && m_s.at(m_i + run) == u'`')
            ++run;
        // Find a closing run of exactly the same length.
        qsizetype j = m_i + run;
        while (j < m_s.size()) {
            if (m_s.at(j) != u'`') {
                ++j;
                continue;
            }
            qsizetype closing = 0;
            while (j + closing < m_s.size() && m_s.at(j + closing) == u'`')
                ++closing;
            if (closing == run) {
                QString content = m_s.mid(m_i + run, j - m_i - run);
                if (content.size() >= 2 && content.front() == u' ' && content.back() == u' ' &&
                    content.trimmed().size() > 0)
                    content = content.mid(1, content.size() - 2);
                flushText();
                Node n;
                n.text = content;
                n.styles = StyledText::code;
                m_nodes.append(n);
                m_i = j + closing;
                return;
            }
            j += closing;
        }
        m_pending.append(m_s.mid(m_i, run));
        m_i += run;
    }

    void delimiterRun(QChar c) {
        qsizetype run = 0;
        while (m_i + run < m_s.size() && m_s.at(m_i + run) == c)
            ++run;
        const QChar before = m_i > 0 ? m_s.at(m_i - 1) : QChar(u' ');
        const QChar after = m_i + run < m_s.size() ? m_s.at(m_i + run) : QChar(u' ');
        const bool beforeSpace = before.isSpace(), afterSpace = after.isSpace();
        const bool beforePunct = isPunctuation(before), afterPunct = isPunctuation(after);
        const bool left = !afterSpace && (!afterPunct || beforeSpace || beforePunct);
        const bool right = !beforeSpace && (!beforePunct || afterSpace || afterPunct);
        flushText();
        Node n;
        n.type = Node::Type::delimiter;
        n.delimiter = c;
        n.text = QString(run, c);
        n.count = n.originalCount = int(qMin<qsizetype>(run, 1 << 20));
        if (c == u'_') {
            n.canOpen = left && (!right || beforePunct);
            n.canClose = right && (!left || afterPunct);
        } else {
            n.canOpen = left;
            n.canClose = right;
        }
        if (c == u'~' && run > 2) // three or more tildes strike nothing
            n.canOpen = n.canClose = false;
        m_nodes.append(n);
        m_i += run;
    }

    void openBracket(bool image) {
        flushText();
        Node n;
        n.type = Node::Type::bracket;
        n.image = image;
        n.text = image ? QStringLiteral("![") : QStringLiteral("[");
        m_nodes.append(n);
        m_i += image ? 2 : 1;
    }

    // "(address)" or "(address "title")" right after a closing bracket; the
    // position after it, or none.
    std::optional<qsizetype> linkTail(qsizetype at) const {
        if (at >= m_s.size() || m_s.at(at) != u'(')
            return std::nullopt;
        int depth = 0;
        for (qsizetype j = at + 1; j < m_s.size(); ++j) {
            const QChar c = m_s.at(j);
            if (c == u'\\') {
                ++j;
                continue;
            }
            if (c == u'\n')
                return std::nullopt;
            if (c == u'(')
                ++depth;
            else if (c == u')') {
                if (depth == 0)
                    return j + 1;
                --depth;
            }
        }
        return std::nullopt;
    }

    void closeBracket() {
        qsizetype opener = -1;
        for (qsizetype k = m_nodes.size() - 1; k >= 0; --k)
            if (m_nodes.at(k).type == Node::Type::bracket && m_nodes.at(k).active) {
                opener = k;
                break;
            }
        const std::optional<qsizetype> tail = opener >= 0 ? linkTail(m_i + 1) : std::nullopt;
        if (!tail) {
            if (opener >= 0)
                m_nodes[opener].active = false; // stays literal
            m_pending.append(u']');
            ++m_i;
            return;
        }
        flushText();
        processEmphasis(opener + 1);
        const bool image = m_nodes.at(opener).image;
        for (qsizetype k = opener + 1; k < m_nodes.size(); ++k)
            if (!image)
                m_nodes[k].styles |= StyledText::link;
        m_nodes.removeAt(opener);
        // Links do not nest: earlier openers become literal.
        if (!image)
            for (qsizetype k = 0; k < opener; ++k)
                if (m_nodes.at(k).type == Node::Type::bracket)
                    m_nodes[k].active = false;
        m_i = *tail;
    }

    bool autolink() {
        qsizetype j = m_i + 1;
        qsizetype colon = -1;
        while (j < m_s.size()) {
            const QChar c = m_s.at(j);
            if (c == u'>')
                break;
            if (c.isSpace() || c == u'<')
                return false;
            if (c == u':' && colon < 0)
                colon = j;
            ++j;
        }
        if (j >= m_s.size() || colon < 0)
            return false;
        const QString scheme = m_s.mid(m_i + 1, colon - m_i - 1);
        if (scheme.size() < 2 || scheme.size() > 32 || !scheme.front().isLetter())
            return false;
        for (QChar c : scheme)
            if (!(c.isLetterOrNumber() || c == u'+' || c == u'.' || c == u'-') || c.unicode() > 0x7f)
                return false;
        flushText();
        Node n;
        n.text = m_s.mid(m_i + 1, j - m_i - 1);
        n.styles = StyledText::link;
        m_nodes.append(n);
        m_i = j + 1;
        return true;
    }

    bool entity() {
        static const QHash<QString, QChar> named = {
            {QStringLiteral("amp"), u'&'},
            {QStringLiteral("lt"), u'<'},
            {QStringLiteral("gt"), u'>'},
            {QStringLiteral("quot"), u'"'},
            {QStringLiteral("apos"), u'\''},
            {QStringLiteral("nbsp"), QChar(0xa0)},
            {QStringLiteral("copy"), QChar(0xa9)},
            {QStringLiteral("hellip"), QChar(0x2026)},
            {QStringLiteral("mdash"), QChar(0x2014)},
            {QStringLiteral("ndash"), QChar(0x2013)},
        };
        const qsizetype semi = m_s.indexOf(u';', m_i + 1);
        if (semi < 0 || semi - m_i > 12)
            return false;
        const QString body = m_s.mid(m_i + 1, semi - m_i - 1);
        if (body.startsWith(u'#')) {
            bool ok = false;
            const bool hex = body.size() > 1 && (body.at(1) == u'x' || body.at(1) == u'X');
            const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
            if (!ok || body.size() < (hex ? 3 : 2))
                return false;
            const char32_t scalar = (code == 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                                        ? char32_t(0xfffd)
                                        : char32_t(code);
            m_pending.append(QString::fromUcs4(&scalar, 1));
        } else {
            const auto it = named.constFind(body);
            if (it == named.constEnd())
                return false;
            m_pending.append(*it);
        }
        m_i = semi + 1;
        return true;
    }

    // CommonMark's emphasis pass over the nodes from `bottom` on.
    // A closer that found no opener sets the floor for later closers of its kind,
    // so a long run of unmatched marks costs linear time, not quadratic.
    void processEmphasis(qsizetype bottom) {
        qsizetype floors[18];
        std::fill(std::begin(floors), std::end(floors), bottom);
        for (qsizetype closer = bottom; closer < m_nodes.size(); ++closer) {
            Node& c = m_nodes[closer];
            if (c.type != Node::Type::delimiter || !c.canClose || c.count == 0)
                continue;
            const int kind = (c.delimiter == u'*'   ? 0
                              : c.delimiter == u'_' ? 1
                                                    : 2) *
                                 6 +
                             (c.canOpen ? 3 : 0) + c.originalCount % 3;
            bool matched = true;
            bool any = false;
            while (matched && c.count > 0) {
                matched = false;
                for (qsizetype opener = closer - 1; opener >= floors[kind]; --opener) {
                    Node& o = m_nodes[opener];
                    if (o.type != Node::Type::delimiter || o.delimiter != c.delimiter || !o.canOpen ||
                        o.count == 0)
                        continue;
                    if (c.delimiter == u'~') {
                        if (o.count != c.count)
                            continue;
                    } else if ((o.canClose || c.canOpen) && (o.originalCount + c.originalCount) % 3 == 0 &&
                               !(o.originalCount % 3 == 0 && c.originalCount % 3 == 0)) {
                        continue;
                    }
                    quint8 style;
                    int used;
                    if (c.delimiter == u'~') {
                        style = StyledText::strike;
                        used = c.count;
                    } else if (o.count >= 2 && c.count >= 2) {
                        style = StyledText::strong;
                        used = 2;
                    } else {
                        style = StyledText::emphasis;
                        used = 1;
                    }
                    for (qsizetype k = opener + 1; k < closer; ++k) {
                        Node& inner = m_nodes[k];
                        inner.styles |= style;
                        // Delimiters between an opener and its closer stay literal.
                        if (inner.type == Node::Type::delimiter) {
                            inner.canOpen = inner.canClose = false;
                        }
                    }
                    o.count -= used;
                    c.count -= used;
                    o.text.chop(used);
                    c.text.chop(used);
                    matched = any = true;
                    break;
                }
            }
            if (!any)
                floors[kind] = closer;
        }
    }

    StyledText assemble() const {
        StyledText out;
        for (const Node& n : m_nodes) {
            if (n.text.isEmpty())
                continue;
            const qsizetype start = out.text.size();
            out.text.append(n.text);
            if (n.styles == 0)
                continue;
            if (!out.spans.isEmpty() && out.spans.last().styles == n.styles &&
                out.spans.last().start + out.spans.last().length == start)
                out.spans.last().length += n.text.size();
            else
                out.spans.append({start, n.text.size(), n.styles});
        }
        return out;
    }

    const QString& m_s;
    qsizetype m_i = 0;
    QString m_pending;
    QList<Node> m_nodes;
};

} // namespace

namespace InlineMarkdown {

StyledText parse(const QString& source) {
    return Parser(source).run();
}

} // namespace InlineMarkdown
