#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The shape a guided answer of the language model must take: an object type
// with named properties, each with a description and the guides that bind it
// (how many elements an array holds, which texts a string may be).
struct GenerationSchema {
    struct Property {
        QString name;
        QString description;
        // "string", or "[Name]" for an array of the object type `Name`.
        QString type;
        // Element count of an array, from the first number to the second.
        std::optional<std::pair<int, int>> count;
        // The only texts a string may hold; empty when any text will do.
        QStringList anyOf;

        friend bool operator==(const Property&, const Property&) = default;
    };

    QString name;
    QString description;
    QList<Property> properties;
    // The object types the properties name, described the same way.
    std::vector<GenerationSchema> definitions;

    friend bool operator==(const GenerationSchema&, const GenerationSchema&) = default;
};
