#include "ToolAsk.h"

#include "ToolFinder.h"

#include "model/TextTrim.h"

#include <QRegularExpression>

namespace ToolAsk {

QString catalog() {
    QStringList lines;
    for (Tool tool : Tool::allCases())
        lines.append(tool.rawValue() + QStringLiteral(": ") + tool.title() + QStringLiteral(". ") +
                     tool.blurb() + QStringLiteral(" Use it when: ") + tool.whenToUse());
    return lines.join(QLatin1Char('\n'));
}

QString instructions() {
    return QStringLiteral(
               "You help a Mac support technician pick tools from the Tessellon. The technician "
               "describes a problem or a task in their own words. Choose the one to three tools from "
               "the list that best fit, best first, and give each a short reason in plain words. Only "
               "choose ids from the list.\n\nTools:\n") +
           catalog();
}

QList<Tool> tools(const QStringList& ids) {
    QList<Tool> list;
    for (const QString& id : ids)
        if (const std::optional<Tool> tool = Tool::fromRawValue(id); tool && !list.contains(*tool))
            list.append(*tool);
    return list;
}

bool isPlainLanguage(const QString& text) {
    const QString normalised = ToolFinder::normalise(trimmedHorizontalSpace(text));
    static const QRegularExpression whitespace(QStringLiteral("\\s+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    if (normalised.split(whitespace, Qt::SkipEmptyParts).size() < 2)
        return false;
    for (Tool tool : Tool::allCases())
        if (normalised.contains(ToolFinder::normalise(tool.title())))
            return false;
    return true;
}

} // namespace ToolAsk
