#pragma once

#include <QList>
#include <QString>

#include <optional>

// One line of a set of read-only checks: what was checked, what was found, and whether
// that passed (true), failed (false) or is only informational (none).
struct CheckRow {
    CheckRow(QString label, QString value, std::optional<bool> ok);

    // Fresh for every row made, so two rows with the same texts are still two lines.
    QString id;
    QString label;
    QString value;
    std::optional<bool> ok;

    // A check whose command failed: "Couldn't check: " and why, neither passed nor failed.
    static CheckRow unchecked(QString label, const QString& reason);
    bool couldNotCheck() const;

    // "label: value" per row, joined by line feeds; the state is not written.
    static QString report(const QList<CheckRow>& rows);

    friend bool operator==(const CheckRow&, const CheckRow&) = default;
};
