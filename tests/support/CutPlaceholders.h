#pragma once

#include "look/FieldChrome.h"

#include <QStringList>
#include <QWidget>

// The visible text fields under `root` whose placeholder is cut, as
// "objectName: placeholder".
inline QStringList cutPlaceholders(const QWidget* root) {
    QStringList out;
    for (const FieldChrome* field : root->findChildren<FieldChrome*>())
        if (field->isVisible() && !field->placeholderText().isEmpty() && !field->placeholderFits())
            out << field->objectName() + QStringLiteral(": ") + field->placeholderText();
    return out;
}
