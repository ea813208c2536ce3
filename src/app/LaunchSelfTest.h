#pragma once

class PlumoraApp;

// With BRISVALE_LAUNCH_SELFTEST set to a file path: shortly after launch,
// writes the open windows (identifier, title, size, shown) to that file as
// JSON and ends the process with status 0. Without it, does nothing.
namespace LaunchSelfTest {
void runIfAsked(PlumoraApp& app);
}
