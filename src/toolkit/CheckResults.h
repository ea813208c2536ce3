#pragma once

#include "model/CheckRow.h"

#include "look/Card.h"

// The "Results" card of a set of read-only checks: one line per row, its label on
// the left and its value as a badge tinted by the row's state (green passed, red
// failed, blue not determined), each line followed by a divider.
class CheckResults : public Card {
    Q_OBJECT
public:
    explicit CheckResults(const QList<CheckRow>& rows = {}, QWidget* parent = nullptr);

    void setRows(const QList<CheckRow>& rows);
    const QList<CheckRow>& rows() const { return m_rows; }

    // The rows as text, one "label: value" line each (CheckRow::report).
    static QString report(const QList<CheckRow>& rows) { return CheckRow::report(rows); }
    static QColor tint(const std::optional<bool>& ok);

private:
    QList<CheckRow> m_rows;
    QWidget* m_lines = nullptr;
};
