#include "ShortTime.h"

#include <QLocale>
#include <QRegularExpression>

namespace ShortTime {

QString text(const QDateTime& moment) {
    const QLocale locale;
    // Some locales' short format still carries seconds; they are left out.
    static const QRegularExpression seconds(QStringLiteral("[:.]?s{1,2}"));
    const QString format = locale.timeFormat(QLocale::ShortFormat).remove(seconds);
    return locale.toString(moment.toLocalTime().time(), format);
}

} // namespace ShortTime
