#include "model/CheckRow.h"

#include "model/Uuid.h"

#include <QStringList>

CheckRow::CheckRow(QString label, QString value, std::optional<bool> ok)
    : id(Uuid::make()), label(std::move(label)), value(std::move(value)), ok(ok) {}

namespace {
const QString uncheckedPrefix = QStringLiteral("Couldn't check: ");
} // namespace

CheckRow CheckRow::unchecked(QString label, const QString& reason) {
    return CheckRow(std::move(label), uncheckedPrefix + reason, std::nullopt);
}

bool CheckRow::couldNotCheck() const {
    return !ok && value.startsWith(uncheckedPrefix);
}

QString CheckRow::report(const QList<CheckRow>& rows) {
    QStringList lines;
    lines.reserve(rows.size());
    for (const CheckRow& row : rows)
        lines.append(row.label + QStringLiteral(": ") + row.value);
    return lines.join(u'\n');
}
