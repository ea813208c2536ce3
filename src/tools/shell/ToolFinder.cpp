#include "ToolFinder.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include "model/TextTrim.h"

#include <algorithm>

namespace ToolFinder {

namespace {

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == u'\'' || c == u'-' || c.isMark();
}

int graphemeCount(const QString& word) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QStringList words(const QString& text) {
    QStringList list;
    QString word;
    for (QChar c : text) {
        if (isWordCharacter(c)) {
            word.append(c);
        } else if (!word.isEmpty()) {
            list.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        list.append(word);
    return list;
}

} // namespace

QString normalise(const QString& text) {
    QString plain = text;
    plain.replace(QChar(0x2019), QLatin1Char('\'')).replace(QChar(0x2018), QLatin1Char('\''));
    return plain.toLower();
}

const QSet<QString>& stopWords() {
    static const QSet<QString> words{
        QStringLiteral("the"),    QStringLiteral("and"),   QStringLiteral("for"),  QStringLiteral("can't"),
        QStringLiteral("cant"),   QStringLiteral("won't"), QStringLiteral("wont"), QStringLiteral("not"),
        QStringLiteral("with"),   QStringLiteral("after"), QStringLiteral("from"), QStringLiteral("this"),
        QStringLiteral("that"),   QStringLiteral("mac"),   QStringLiteral("macs"), QStringLiteral("user"),
        QStringLiteral("users'"), QStringLiteral("need"),  QStringLiteral("want"), QStringLiteral("how"),
        QStringLiteral("what"),   QStringLiteral("when"),  QStringLiteral("why"),  QStringLiteral("does"),
        QStringLiteral("isn't"),
    };
    return words;
}

QString text(Tool tool) {
    return QStringList{tool.title(), tool.blurb(), tool.group().title(), tool.shortLabel(), tool.whenToUse()}
        .join(QLatin1Char(' '));
}

QList<Tool> results(const QString& query, const QList<Tool>& favorites) {
    const QString q = normalise(trimmedHorizontalSpace(query));
    if (q.isEmpty()) {
        QList<Tool> list = favorites;
        for (Tool tool : Tool::allCases())
            if (!favorites.contains(tool))
                list.append(tool);
        return list;
    }
    QList<Tool> equalTitle, inTitle, elsewhere;
    for (Tool tool : Tool::allCases()) {
        if (!normalise(text(tool)).contains(q))
            continue;
        const QString title = normalise(tool.title());
        if (title == q)
            equalTitle.append(tool);
        else if (title.contains(q))
            inTitle.append(tool);
        else
            elsewhere.append(tool);
    }
    if (equalTitle.isEmpty() && inTitle.isEmpty() && elsewhere.isEmpty())
        return byWords(q);
    return equalTitle + inTitle + elsewhere;
}

QList<Tool> byWords(const QString& normalisedQuery) {
    QStringList kept;
    for (const QString& word : words(normalisedQuery))
        if (graphemeCount(word) >= 3 && !stopWords().contains(word))
            kept.append(word);
    if (kept.isEmpty())
        return {};
    QList<std::pair<Tool, int>> counted;
    for (Tool tool : Tool::allCases()) {
        int count = 0;
        for (const QString& word : kept)
            if (normalise(text(tool)).contains(word))
                ++count;
        if (count > 0)
            counted.append({tool, count});
    }
    std::stable_sort(counted.begin(), counted.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    QList<Tool> list;
    for (const auto& [tool, count] : counted)
        list.append(tool);
    return list;
}

} // namespace ToolFinder
