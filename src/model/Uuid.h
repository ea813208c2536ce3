#pragma once

#include <QString>

#include <functional>

// UUID text: 36 characters, upper-case hexadecimal in groups of 8-4-4-4-12.
class Uuid {
public:
    static QString make();
    static bool isUuidText(const QString& text);
    // Tests only: replace the source of new UUID texts; an empty function restores random ones.
    static void setSource(std::function<QString()> source);
};
