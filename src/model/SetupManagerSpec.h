#pragma once

#include "DomainSpec.h"
#include "KeySpec.h"

#include <QList>
#include <QString>

#include <utility>

// The documented keys of Setup Manager's preference domain. Every list is built
// once on first use (thread-safely) and never changes.
namespace SetupManagerSpec {
const KeySpecList& keys();
const KeySpecList& actionSpec();
const KeySpecList& userEntrySpec();
const KeySpecList& helpSpec();
const KeySpecList& webhooksSpec();
const KeySpecList& networkCheckSpec();
// The (key, title) pairs of the user-entry prompt fields, in form order.
const QList<std::pair<QString, QString>>& userEntryFields();
const DomainSpec& spec();
} // namespace SetupManagerSpec
