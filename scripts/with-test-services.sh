#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with a fresh, unlocked
# gnome-keyring (the Secret Service the keychain tests talk to). Nothing here
# listens on the network; the keyring lives in a throwaway folder.
set -euo pipefail
if [ "${TESSELLON_IN_TEST_SESSION:-}" != "1" ]; then
  export TESSELLON_IN_TEST_SESSION=1
  exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi
keyring_home=$(mktemp -d /tmp/tessellon-keyring.XXXXXX)
cleanup() {
  # gnome-keyring also leaves when the private bus closes; kill it only by a known pid.
  if [ -n "${GNOME_KEYRING_PID:-}" ] && [ "$GNOME_KEYRING_PID" -gt 1 ]; then
    kill "$GNOME_KEYRING_PID" 2>/dev/null || true
  fi
  rm -rf "$keyring_home"
}
trap cleanup EXIT
export XDG_DATA_HOME="$keyring_home/data" XDG_RUNTIME_DIR="$keyring_home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
if command -v gnome-keyring-daemon >/dev/null; then
  # A password creates and unlocks the throwaway login keyring, which becomes the
  # default collection (an empty one creates none, and every write then fails).
  eval "$(printf 'tessellon-test-keyring' | gnome-keyring-daemon --unlock --components=secrets --daemonize)"
  export GNOME_KEYRING_CONTROL GNOME_KEYRING_PID
  # Wait (a few seconds at most) until the login keyring is the default collection,
  # so no test starts while the daemon is still creating it.
  for _ in $(seq 50); do
    if dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
        org.freedesktop.Secret.Service.ReadAlias string:default 2>/dev/null | grep -q collection/login; then
      break
    fi
    sleep 0.1
  done
fi
export QT_QPA_PLATFORM=offscreen
status=0
"$@" || status=$?
exit $status
