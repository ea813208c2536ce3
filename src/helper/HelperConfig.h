#pragma once

// Values fixed when the helper is built. The installed helper gets the defaults below
// (and the application path of the build); test builds of the helper are separate
// executables built with shorter timings, their own socket folder and the test program
// as the only accepted client. Nothing here can be changed at run time.

#include "helper/HelperProtocol.h"

#ifndef HELPER_APP_PATH
#error "HELPER_APP_PATH (the installed application executable) must be set by the build"
#endif
#ifndef HELPER_SOCKET_DIR
#define HELPER_SOCKET_DIR "/run/com.brisvale.Plumora.Helper"
#endif
#ifndef HELPER_ADMIN_GROUP
#define HELPER_ADMIN_GROUP "tessellon-admin"
#endif
#ifndef HELPER_IDLE_MS
#define HELPER_IDLE_MS 60000
#endif
#ifndef HELPER_KILL_GRACE_MS
#define HELPER_KILL_GRACE_MS 3000
#endif
#ifndef HELPER_FRAME_MS
#define HELPER_FRAME_MS 10000
#endif
#ifndef HELPER_OUTPUT_CAP
#define HELPER_OUTPUT_CAP (HelperProtocol::maxCollectedOutput)
#endif

namespace HelperConfig {

inline constexpr char appPath[] = HELPER_APP_PATH;
inline constexpr char socketDirectory[] = HELPER_SOCKET_DIR;
inline constexpr char adminGroup[] = HELPER_ADMIN_GROUP;
inline constexpr int idleMilliseconds = HELPER_IDLE_MS;
inline constexpr int killGraceMilliseconds = HELPER_KILL_GRACE_MS;
inline constexpr unsigned long outputCap = HELPER_OUTPUT_CAP;
// How long a message may take to arrive whole once its first byte has.
inline constexpr int frameMilliseconds = HELPER_FRAME_MS;
// Runs at once, of one connection and in all: each holds processes and four descriptors of
// the helper's, and past these one client's runs would take the helper from every other.
inline constexpr unsigned maxRunsPerConnection = 64;
inline constexpr unsigned maxRuns = 128;
inline constexpr char version[] = "1.8.6";
inline constexpr char buildNumber[] = "31";

static_assert(outputCap <= HelperProtocol::maxCollectedOutput,
              "the application refuses replies above its frame limit");

} // namespace HelperConfig
