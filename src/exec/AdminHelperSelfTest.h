#pragma once

// Checks the whole root path end to end (registration, approval, the connection, output
// streaming, cancel and the stopping of process trees) without anybody at the window,
// and leaves its findings as JSON in the file that BRISVALE_HELPER_SELFTEST names.
class AdminHelper;

namespace AdminHelperSelfTest {

// When BRISVALE_HELPER_SELFTEST is set: starts the test on the main thread and returns
// true at once; the launch goes on while it runs, and the test ends the process (status 0
// when every step ran, 1 when the helper was not enabled in time). Otherwise does nothing
// and returns false. Call once, after the application object exists; the test goes
// through `helper`.
bool runIfRequested(AdminHelper& helper);

} // namespace AdminHelperSelfTest
