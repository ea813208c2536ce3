#pragma once

#include "Domain.h"
#include "KeySpec.h"

#include <QString>
#include <QStringList>

// The catalogue record of one preference domain: what the schema export titles
// and describes it with, its top-level keys, and the order its keys are written in.
struct DomainSpec {
    Domain domain = Domain::setupManager;
    QString title{};
    QString description{};
    QString docURL{};
    KeySpecList keys{};
    QStringList preferredOrder{};
    QStringList lastKeys{};
};
