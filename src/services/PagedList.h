#pragma once

#include <QJsonObject>
#include <QList>

#include <optional>

// One read of a paged list ("results" and "totalCount" per page, pages counted
// from 0): the entries gathered so far and whether to ask for another page. The
// read ends at a page that brings nothing, once "totalCount" entries are in (after
// the first page when a reply gives no total), at the number of pages the first
// reply's total allows (a total that keeps growing cannot keep it going) and, at
// most, after maxPages pages whatever the server says.
class PagedList {
public:
    static constexpr int maxPages = 500;

    explicit PagedList(int pageSize) : m_pageSize(pageSize) {}

    int page() const { return m_page; }
    int pageSize() const { return m_pageSize; }
    const QList<QJsonObject>& entries() const { return m_entries; }

    // Takes the reply to page(); true when the next page is to be asked for. A
    // page whose "results" is no array of objects counts as empty.
    bool take(const QJsonObject& reply);

private:
    int m_pageSize;
    int m_page = 0;
    std::optional<qint64> m_pageLimit;
    QList<QJsonObject> m_entries;
};
