#!/usr/bin/env bash
# Builds everything with the CI preset (warnings are errors) and runs every test.
# The services the tests need (a private D-Bus session with an unlocked Secret
# Service keyring) are started by scripts/with-test-services.sh, on this machine only.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
[ -f build/ci/CMakeCache.txt ] || cmake --preset ci
cmake --build --preset ci
exec bash scripts/with-test-services.sh ctest --preset ci "$@"
