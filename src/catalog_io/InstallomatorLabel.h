#pragma once

#include <QString>

// An Installomator label with its display name.
struct InstallomatorLabel {
    QString label;
    QString name;

    const QString& id() const { return label; }
    friend bool operator==(const InstallomatorLabel&, const InstallomatorLabel&) = default;
};
