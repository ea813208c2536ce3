#pragma once

#include <QString>

#include <optional>

// One application on the payload builder page.
struct AppEntry {
    QString id; // a fresh UUID text for every entry made
    QString name;
    QString bundleID;
    QString teamID;                         // empty when the signature names no team
    std::optional<QString> path;            // none for an entry typed in by hand
    std::optional<QString> codeRequirement; // the designated requirement, when the signature gives one

    // The entry the bundle-identifier field makes: named by the identifier itself.
    static AppEntry typedIn(const QString& bundleID);

    friend bool operator==(const AppEntry&, const AppEntry&) = default;
};
