#pragma once

#include "DomainSpec.h"
#include "KeySpec.h"

#include <QStringList>

// The documented keys of Setup Checklist's preference domain: the top-level
// keys, the one flat list of keys a step may carry, and the step kinds with
// their display titles (paired by position). Built once on first use.
namespace SetupChecklistSpec {
const QStringList& stepKinds();
const QStringList& stepKindTitles();
const KeySpecList& stepSpec();
const KeySpecList& keys();
const DomainSpec& spec();
} // namespace SetupChecklistSpec
