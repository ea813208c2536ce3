#include "ScratchpadSink.h"

namespace {
ScratchpadSink*& installed() {
    static ScratchpadSink* sink = nullptr;
    return sink;
}
} // namespace

ScratchpadSink* ScratchpadSink::shared() {
    return installed();
}

void ScratchpadSink::install(ScratchpadSink* sink) {
    installed() = sink;
}
