#pragma once

// Gives each test process its own temporary HOME and XDG folders, so nothing a
// test writes lands in the developer's real settings or data folders.
class TestEnvironment {
public:
    static void isolate();
};
