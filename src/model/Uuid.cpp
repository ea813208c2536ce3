#include "Uuid.h"

#include <QMutex>
#include <QRegularExpression>
#include <QUuid>

namespace {
QMutex mutex;
std::function<QString()>& source() {
    static std::function<QString()> s;
    return s;
}
} // namespace

QString Uuid::make() {
    {
        QMutexLocker lock(&mutex);
        if (source())
            return source()();
    }
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool Uuid::isUuidText(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    return re.match(text).hasMatch();
}

void Uuid::setSource(std::function<QString()> s) {
    QMutexLocker lock(&mutex);
    source() = std::move(s);
}
