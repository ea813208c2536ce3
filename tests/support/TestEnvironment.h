#pragma once

// Gives each test process its own temporary HOME, XDG folders, TMPDIR and working
// folder, so nothing a test writes lands in the developer's real settings or data
// folders, or in the source or build tree.
class TestEnvironment {
public:
    static void isolate();
};
