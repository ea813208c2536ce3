#include "PagedList.h"

#include "services/JamfProClient.h"

#include <QJsonArray>

#include <algorithm>

bool PagedList::take(const QJsonObject& reply) {
    QList<QJsonObject> results;
    const QJsonValue value = reply.value(QLatin1String("results"));
    if (value.isArray()) {
        for (const QJsonValue& v : value.toArray()) {
            if (!v.isObject()) {
                results.clear();
                break;
            }
            results.append(v.toObject());
        }
    }
    m_entries.append(results);
    const qint64 total =
        JamfProClient::integerValue(reply.value(QLatin1String("totalCount"))).value_or(m_entries.size());
    if (!m_pageLimit)
        m_pageLimit =
            std::clamp<qint64>((std::max<qint64>(total, 0) + m_pageSize - 1) / m_pageSize, 1, maxPages);
    ++m_page;
    return !results.isEmpty() && m_entries.size() < total && m_page < *m_pageLimit;
}
