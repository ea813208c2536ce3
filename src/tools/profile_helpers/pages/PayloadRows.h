#pragma once

#include "look/LayoutItems.h"

namespace PayloadRows {

// The payload rows go the way of every rebuilt list: off the page at once, freed
// once the control whose signal rebuilt them is done.
using LayoutItems::clear;

} // namespace PayloadRows
