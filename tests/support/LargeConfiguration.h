#pragma once

#include "model/ConfigDict.h"

// A Setup Manager configuration of `actions` enrollment actions that uses every
// kind of value and the texts writers must escape or keep apart: markup
// characters, carriage returns, non-breaking spaces, line separators, accents,
// CJK, emoji and combining marks. Deterministic, so its encodings can be pinned.
ConfigDict largeConfiguration(int actions);
