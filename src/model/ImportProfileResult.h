#pragma once

#include "model/ConfigDict.h"
#include "model/Domain.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// The outcome of one profile import, success or failure, as the project
// window receives it.
struct ImportProfileResult {
    QString fileName;                 // last path component, extension included
    QMap<Domain, ConfigDict> domains; // empty after a failure
    QStringList warnings;             // the importer's, in its order; empty after a failure
    std::optional<QString> failure;   // the error's description on failure

    // The domains present, in the order Setup Manager, Setup Checklist, Welcome.
    QList<Domain> orderedDomains() const;

    static ImportProfileResult failed(const QString& fileName, const QString& failure);
};

Q_DECLARE_METATYPE(ImportProfileResult)
