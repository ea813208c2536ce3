#pragma once

#include <QString>

#include <optional>

// A recent project waiting for the user's choice of Jamf Pro connection; its
// identity is the file.
struct PendingProjectOpen {
    QString path;
    std::optional<QString> suggested; // the connection id to preselect

    friend bool operator==(const PendingProjectOpen& a, const PendingProjectOpen& b) {
        return a.path == b.path;
    }
};
