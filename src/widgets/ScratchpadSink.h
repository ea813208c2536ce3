#pragma once

#include "ScratchOutput.h"

// Where an output box keeps a copy of what it shows: the scratchpad store of
// the tools window, which installs itself here. Until one is installed there
// is nowhere to keep outputs.
class ScratchpadSink {
public:
    virtual ~ScratchpadSink() = default;
    // Puts the output at the front of the list (newest first) and saves the scratchpad.
    virtual void keep(const ScratchOutput& output) = 0;

    static ScratchpadSink* shared();
    // The sink must outlive every use; nullptr removes it.
    static void install(ScratchpadSink* sink);
};
