#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One computer of an inventory search, read from a result record's "general" and
// "hardware" sections (a missing or non-object section counts as empty).
struct ComputerHit {
    QString id;
    QString name;   // "(no name)" when the record has none
    QString serial; // empty when missing
    QString model;
    std::optional<QString> lastContact;
    QString managementId;

    // None for a record without a text "id".
    static std::optional<ComputerHit> fromRecord(const QJsonObject& record);

    friend bool operator==(const ComputerHit&, const ComputerHit&) = default;
};
