#pragma once

#include "DomainSpec.h"
#include "KeySpec.h"

// The documented keys of the Welcome screen's preference domain: plain
// top-level keys only. Built once on first use.
namespace WelcomeSpec {
const KeySpecList& keys();
const DomainSpec& spec();
} // namespace WelcomeSpec
