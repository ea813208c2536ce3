#include "model/CheckRow.h"

#include "model/Uuid.h"

#include <QStringList>

CheckRow::CheckRow(QString label, QString value, std::optional<bool> ok)
    : id(Uuid::make()), label(std::move(label)), value(std::move(value)), ok(ok) {}

QString CheckRow::report(const QList<CheckRow>& rows) {
    QStringList lines;
    lines.reserve(rows.size());
    for (const CheckRow& row : rows)
        lines.append(row.label + QStringLiteral(": ") + row.value);
    return lines.join(u'\n');
}
