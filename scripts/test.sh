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
# Tests write only into their own temporary folders: a file the run leaves in the
# source tree fails it.
untracked() { git ls-files --others --exclude-standard 2>/dev/null | LC_ALL=C sort; }
before=$(untracked)
status=0
bash scripts/with-test-services.sh ctest --preset ci "$@" || status=$?
left=$(LC_ALL=C comm -13 <(printf '%s\n' "$before") <(untracked) | sed '/^$/d')
if [ -n "$left" ]; then
  printf 'The tests wrote into the source tree:\n%s\n' "$left" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit $status
