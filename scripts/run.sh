#!/usr/bin/env bash
# Builds the application with the developer preset and starts it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
[ -f build/dev/CMakeCache.txt ] || cmake --preset dev
cmake --build --preset dev
app=build/dev/src/app/Plumora
if [ ! -x "$app" ]; then
  echo "The application window is not built yet; everything that exists was built and its tests can be run with: bash scripts/test.sh"
  exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" = "" ]; then
  echo "No display is available. Run it under a virtual X server instead:"
  echo "  xvfb-run -a bash scripts/run.sh"
  exit 1
fi
exec "$app" "$@"
