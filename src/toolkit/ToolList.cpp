#include "toolkit/ToolList.h"

namespace ToolList {

QStringList decode(const QString& raw, const ToolCatalogue& catalogue) {
    QStringList ids;
    for (const QString& piece : raw.split(u'|', Qt::SkipEmptyParts))
        if (catalogue.tool(piece))
            ids.append(piece);
    return ids;
}

QString encode(const QStringList& ids) {
    return ids.join(u'|');
}

QStringList toggle(const QString& id, const QStringList& ids) {
    if (!ids.contains(id))
        return QStringList(ids) << id;
    QStringList rest = ids;
    rest.removeAll(id);
    return rest;
}

} // namespace ToolList
