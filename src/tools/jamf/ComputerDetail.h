#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// How a computer's inventory detail reads on the page: the summary grid and the
// names of its groups and profiles. Pure functions over the detail response.
namespace ComputerDetail {

// The member under that name when it is an object, else an empty object.
QJsonObject section(const QJsonObject& detail, const QString& name);
// A text unchanged, a boolean "Yes"/"No", a number in decimal, anything else "n/a".
QString str(const QJsonObject& object, const QString& key);
// The twelve label/value rows of the summary, in order.
QList<QPair<QString, QString>> rows(const QJsonObject& detail);
// The text `nameKey` of every object of the array `arrayKey`, sorted by plain
// code-point order; objects without a text name are left out.
QStringList names(const QJsonObject& detail, const QString& arrayKey, const QString& nameKey);

} // namespace ComputerDetail
