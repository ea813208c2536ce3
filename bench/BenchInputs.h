#pragma once

#include "model/ConfigValue.h"

// Generated Setup Manager-like configurations: `actions` enrollment actions with
// nested dictionaries and a sprinkle of non-ASCII text, besides the top-level keys.
ConfigValue benchConfiguration(int actions);
