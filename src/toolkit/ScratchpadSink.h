#pragma once

#include "toolkit/ScratchOutput.h"

// Where an output box keeps a copy of what it shows: the scratchpad store of
// the tools window, handed to the pages through their ToolContext.
class ScratchpadSink {
public:
    virtual ~ScratchpadSink() = default;
    // Puts the output at the front of the list (newest first) and saves the scratchpad.
    virtual void keep(const ScratchOutput& output) = 0;
};
