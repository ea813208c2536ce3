#include "JamfSearch.h"

#include "model/Clock.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace JamfSearch {

QString filter(const QString& term) {
    QString cleaned = term.trimmed();
    cleaned.replace(QChar(0x0027), QLatin1Char('*'));
    cleaned.replace(QChar(0x2019), QLatin1Char('*'));
    cleaned.replace(QChar(0x2018), QLatin1Char('*'));
    cleaned.remove(QLatin1Char('"'));
    cleaned.remove(QLatin1Char('\\'));
    if (cleaned.isEmpty())
        return {};
    return QStringLiteral("general.name==\"*") + cleaned + QStringLiteral("*\",hardware.serialNumber==\"*") +
           cleaned + QStringLiteral("*\"");
}

namespace {

std::optional<QDateTime> internetDateTime(const QString& text) {
    // Full date, "T", time with seconds, optional fraction, and a zone: nothing looser,
    // so a date without a zone is shown as the server wrote it rather than guessed at.
    static const QRegularExpression shape(
        QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2})$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    QString iso = text;
    // Qt reads at most milliseconds; longer fractions are cut to three digits.
    static const QRegularExpression fraction(QStringLiteral(R"(\.(\d{3})\d+)"));
    iso.replace(fraction, QStringLiteral(".\\1"));
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

QString unit(qint64 count, const char* singular, const char* plural) {
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? singular : plural);
}

// The locale's short time, without seconds where the locale's own form has them.
QString shortTime(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(QStringLiteral(":ss"));
    return format;
}

} // namespace

QString relativePhrase(const QDateTime& moment, const QDateTime& now) {
    const qint64 seconds = qRound64(double(now.msecsTo(moment)) / 1000.0);
    const qint64 size = std::llabs(seconds);
    QString amount;
    if (size < 60)
        amount = unit(size, "second", "seconds");
    else if (size < 3600)
        amount = unit(size / 60, "minute", "minutes");
    else if (size < 86400)
        amount = unit(size / 3600, "hour", "hours");
    else if (size < 7 * 86400)
        amount = unit(size / 86400, "day", "days");
    else if (size < 30 * 86400)
        amount = unit(size / (7 * 86400), "week", "weeks");
    else if (size < 365 * 86400)
        amount = unit(size / (30 * 86400), "month", "months");
    else
        amount = unit(size / (365 * 86400), "year", "years");
    if (size == 0)
        return QStringLiteral("now");
    return seconds < 0 ? amount + QStringLiteral(" ago") : QStringLiteral("in ") + amount;
}

QString friendlyDate(const std::optional<QString>& value, const QDateTime& now) {
    if (!value || value->isEmpty())
        return QStringLiteral("Never");
    const std::optional<QDateTime> moment = internetDateTime(*value);
    if (!moment)
        return *value;
    const QLocale locale;
    const QDateTime local = moment->toLocalTime();
    return locale.toString(local.date(), QStringLiteral("MMM d, yyyy")) + QLatin1Char(' ') +
           locale.toString(local.time(), shortTime(locale)) + QStringLiteral(" (") +
           relativePhrase(*moment, now) + QLatin1Char(')');
}

QString friendlyDate(const std::optional<QString>& value) {
    return friendlyDate(value, Clock::now());
}

} // namespace JamfSearch
