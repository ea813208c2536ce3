#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with a fresh, unlocked
# gnome-keyring (the Secret Service the keychain tests talk to). Nothing here
# listens on the network; the bus and the keyring live in a throwaway folder.
#
# Where the machine allows it (root with unshare and ip, as CI runs), all of it runs
# in a network namespace of its own with only loopback up, so a test that still tries
# an outside address fails at once instead of reaching it. The bus, the keyring and
# the helper talk over unix sockets and 127.0.0.1, which the namespace keeps.
set -euo pipefail
if [ "${TESSELLON_IN_TEST_SESSION:-}" != "1" ] && [ "${TESSELLON_IN_TEST_NETWORK:-}" != "1" ]; then
  if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null && command -v ip >/dev/null &&
    unshare --net true 2>/dev/null; then
    export TESSELLON_IN_TEST_NETWORK=1
    # shellcheck disable=SC2016 # expanded by the inner shell
    exec unshare --net -- bash -c 'ip link set lo up && exec bash "$0" "$@"' "${BASH_SOURCE[0]}" "$@"
  fi
  echo "with-test-services: no network namespace of its own here (it needs root, unshare and ip);" \
    "the tests run on the machine's network" >&2
fi
if [ "${TESSELLON_IN_TEST_SESSION:-}" != "1" ]; then
  session_home=$(mktemp -d /tmp/tessellon-session.XXXXXX)
  trap 'rm -rf "$session_home"' EXIT
  # The private bus can activate nothing: it has no service folders at all. With the
  # standard ones, the first client asking for the Secret Service (the wait below, or a
  # test) could have the bus start a second gnome-keyring-daemon in the outer
  # environment, which takes the name, has no unlocked collection and writes to the real
  # home's keyrings. Here the only Secret Service is the one this script starts.
  cat >"$session_home/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=$session_home</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  status=0
  TESSELLON_IN_TEST_SESSION=1 TESSELLON_SESSION_HOME="$session_home" \
    dbus-run-session --config-file="$session_home/bus.conf" -- bash "${BASH_SOURCE[0]}" "$@" || status=$?
  exit $status
fi
keyring_home=$(mktemp -d "${TESSELLON_SESSION_HOME:-/tmp}/keyring.XXXXXX")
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
  # so no test starts while the daemon is still creating it. Until the daemon owns its
  # name the bus answers that no such service exists; it never starts one.
  ready=0
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
        org.freedesktop.Secret.Service.ReadAlias string:default 2>/dev/null | grep -q collection/login; then
      ready=1
      break
    fi
    sleep 0.1
  done
  [ "$ready" = 1 ] || echo "with-test-services: the test keyring did not become ready" >&2
fi
export QT_QPA_PLATFORM=offscreen
status=0
"$@" || status=$?
exit $status
