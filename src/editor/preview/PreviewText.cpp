#include "PreviewText.h"

#include "InlineMarkdown.h"

#include "catalog_io/GraphemeBoundaries.h"

#include <QRegularExpression>

#include <limits>

namespace {

const QString sampleModel = QStringLiteral("MacBook Pro");

QString unescapePercents(QStringView text) {
    QString out = text.toString();
    out.replace(QLatin1String("%%"), QLatin1String("%"));
    return out;
}

// Offsets of the starts of the user-perceived characters, with the end last.
QList<qsizetype> characterStarts(const QString& value) {
    QList<qsizetype> starts;
    GraphemeBoundaries bounds(reinterpret_cast<const char16_t*>(value.utf16()), value.size());
    qsizetype i = 0;
    while (i < value.size()) {
        starts.append(i);
        i = bounds.next(i);
    }
    starts.append(value.size());
    return starts;
}

std::optional<qint64> readCount(QStringView text) {
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<QString> userEntryValue(const QString& name, const std::optional<ConfigDict>& userEntry) {
    if (!userEntry)
        return QString();
    const ConfigValue* entry = userEntry->find(name);
    if (!entry)
        return QString();
    if (entry->isString() || entry->isLocalizedDict()) {
        if (auto text = entry->displayString())
            return *text;
        return QString();
    }
    if (const ConfigDict* spec = entry->asDict()) {
        if (const ConfigValue* d = spec->find(QStringLiteral("default")))
            if (auto text = d->displayString(); text && !text->isEmpty())
                return *text;
        if (const ConfigValue* options = spec->find(QStringLiteral("options"))) {
            const QStringList list = options->stringList();
            if (!list.isEmpty() && !list.first().isEmpty())
                return list.first();
        }
        if (const ConfigValue* p = spec->find(QStringLiteral("placeholder")))
            if (auto text = p->displayString(); text && !text->isEmpty())
                return *text;
    }
    return QString();
}

} // namespace

namespace PreviewText {

std::optional<QString> tokenValue(const QString& name, const std::optional<ConfigDict>& userEntry) {
    if (name == QLatin1String("serial"))
        return QStringLiteral("C02XL0GTJGH8");
    if (name == QLatin1String("udid"))
        return QStringLiteral("6F1A2C3E-9B8D-4E7F-A1B2-C3D4E5F60718");
    if (name == QLatin1String("model"))
        return sampleModel;
    if (name == QLatin1String("model-short"))
        return sampleModel.split(u' ', Qt::SkipEmptyParts).value(0);
    static const QStringList fields = {QStringLiteral("department"), QStringLiteral("building"),
                                       QStringLiteral("room"), QStringLiteral("email"),
                                       QStringLiteral("assetTag")};
    if (fields.contains(name))
        return userEntryValue(name, userEntry);
    return std::nullopt;
}

QString slice(const QString& value, const std::optional<QString>& argument) {
    if (!argument || argument->isEmpty())
        return value;
    const QList<qsizetype> starts = characterStarts(value);
    const qint64 length = starts.size() - 1;
    auto part = [&](qint64 from, qint64 count) {
        return value.mid(starts.at(from), starts.at(from + count) - starts.at(from));
    };
    if (argument->startsWith(u'=')) {
        const std::optional<qint64> n = readCount(QStringView(*argument).mid(1));
        if (!n || *n <= 0 || *n >= length)
            return value;
        return part((length - *n) / 2, *n);
    }
    const std::optional<qint64> n = readCount(*argument);
    if (!n)
        return value;
    if (*n < 0) {
        // The smallest count has no positive twin; it asks for more than any text holds.
        if (*n == std::numeric_limits<qint64>::min() || -*n >= length)
            return value;
        return part(length + *n, -*n);
    }
    if (*n >= length)
        return value;
    return part(0, *n);
}

QString substitute(const QString& text, const std::optional<ConfigDict>& userEntry) {
    if (!text.contains(u'%'))
        return text;
    static const QRegularExpression token(QStringLiteral("%([A-Za-z][A-Za-z-]*)(?::(=?-?\\d+))?%"));
    QString out;
    qsizetype cursor = 0;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.append(unescapePercents(QStringView(text).mid(cursor, m.capturedStart() - cursor)));
        const std::optional<QString> value = tokenValue(m.captured(1), userEntry);
        if (!value)
            out.append(m.capturedView());
        else if (value->isEmpty())
            out.append(QLatin1String("%%%"));
        else
            out.append(
                slice(*value, m.hasCaptured(2) ? std::optional<QString>(m.captured(2)) : std::nullopt));
        cursor = m.capturedEnd();
    }
    out.append(unescapePercents(QStringView(text).mid(cursor)));
    return out;
}

StyledText markdown(const QString& text, const std::optional<ConfigDict>& userEntry) {
    return InlineMarkdown::parse(substitute(text, userEntry));
}

} // namespace PreviewText
