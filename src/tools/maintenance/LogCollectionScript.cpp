#include "LogCollectionScript.h"

namespace LogCollectionScript {

const QString& text() {
    static const QString script = QStringLiteral(R"SCRIPT(#!/bin/zsh
# Gathers a Mac's logs into one zip on the user's Desktop. Runs as root.
umask 077
USER_NAME="$1"
DEST="$2"
STAMP="$3"
SYSD="$4"
HOURS="$5"

step() { print -r -- "STEP: $1"; }

HOST="$(scutil --get LocalHostName 2>/dev/null)" || HOST="$(hostname -s)"
# A private folder of root's own: nobody else can plant or read anything in it.
WORKROOT="$(mktemp -d /private/tmp/brisvale-logs.XXXXXXXX)" || { print -r -- "ZIP_FAILED"; exit 1; }
WORK="$WORKROOT/Brisvale-Logs-$HOST-$STAMP"
mkdir -p "$WORK/logs" "$WORK/unified" "$WORK/state"

UHOME="$(dscl . -read "/Users/$USER_NAME" NFSHomeDirectory 2>/dev/null | awk '{print $2}')"

# Copies root-readable paths into a subfolder of the work folder.
grab() {
  local sub="$1"; shift
  mkdir -p "$WORK/$sub"
  local p
  for p in "$@"; do
    [[ -e "$p" ]] && cp -R "$p" "$WORK/$sub/" 2>/dev/null
  done
}

# Copies a folder of the user's home with the user's rights, so that links the
# user planted there reach only what the user could read anyway.
grab_as_user() {
  local sub="$1" parent="$2" name="$3"
  [[ -n "$UHOME" ]] || return 0
  mkdir -p "$WORK/$sub"
  sudo -u "$USER_NAME" /usr/bin/tar -C "$parent" -cf - "$name" 2>/dev/null | /usr/bin/tar -C "$WORK/$sub" -xf - 2>/dev/null
}

ulog() {
  /usr/bin/log show --last "${HOURS}h" --style compact --predicate "$1" > "$2" 2>&1
}

step "Copying macOS log files"
grab logs /var/log/install.log /var/log/system.log /var/log/wifi.log

if [[ -e /usr/local/jamf/bin/jamf || -e /usr/local/bin/jamf ]]; then
  step "Jamf Pro agent found: collecting its logs"
  grab vendor/jamf /var/log/jamf.log
  /usr/local/bin/jamf version > "$WORK/vendor/jamf/jamf-version.txt" 2>&1
  ulog 'subsystem BEGINSWITH "com.jamf.management.daemon"' "$WORK/vendor/jamf/unified.log"
fi

if [[ -e /usr/local/bin/kandji ]]; then
  step "Iru (Kandji) agent found: collecting its logs"
  mkdir -p "$WORK/vendor/iru"
  ulog 'subsystem BEGINSWITH "io.kandji"' "$WORK/vendor/iru/unified.log"
fi

if [[ -e "/Library/Intune/Microsoft Intune Agent.app" ]]; then
  step "Microsoft Intune agent found: collecting its logs"
  grab vendor/intune/system /Library/Logs/Microsoft/Intune
  grab_as_user vendor/intune/user "$UHOME/Library/Logs/Microsoft" Intune
fi

if [[ -e /Library/Addigy/go-agent ]]; then
  step "Addigy agent found: collecting its logs"
  grab vendor/addigy /Library/Addigy/logs
fi

MOSYLE="/Library/Application Support/Mosyle"
if [[ -d "$MOSYLE" ]]; then
  step "Mosyle agent found: collecting its logs"
  M="$WORK/vendor/mosyle"
  mkdir -p "$M/files"
  for plist in /Library/LaunchDaemons/com.mosyle.*.plist(N) /Library/LaunchAgents/com.mosyle.*.plist(N); do
    cp "$plist" "$M/" 2>/dev/null
    for key in StandardOutPath StandardErrorPath; do
      if f="$(plutil -extract "$key" raw -o - "$plist" 2>/dev/null)" && [[ -f "$f" ]]; then
        cp "$f" "$M/files/" 2>/dev/null
      fi
    done
  done
  # Logs keep their place below the folder, so two files of one name both arrive.
  ( cd "$MOSYLE" && find . -name '*.log' -type f -size -50M -exec /bin/sh -c \
      'mkdir -p "$0/$(dirname "$1")" && cp "$1" "$0/$1"' "$M/files" {} \; 2>/dev/null )
  ls -lR "$MOSYLE" > "$M/folder-listing.txt" 2>&1
  ulog 'process IN {"Mosyle", "MosyleMDM", "Mosyle MDM Agent", "MosyleMonitor", "MosyleAOD", "msprivilegesd", "msnotificationd"}' "$M/unified.log"
fi

if [[ -d /opt/jc ]]; then
  step "JumpCloud agent found: collecting its logs"
  grab vendor/jumpcloud /var/log/jcagent.log /private/var/log/jc_notifications.log
  grab_as_user vendor/jumpcloud/user "$UHOME/Library/Logs" JumpCloud
  ulog 'subsystem CONTAINS "jumpcloud"' "$WORK/vendor/jumpcloud/unified.log"
fi

step "Reading the last ${HOURS} hours of unified logs"
ulog 'subsystem == "com.apple.AppSSO"' "$WORK/unified/platform-sso.log"
ulog 'subsystem == "com.apple.ManagedClient" OR process == "mdmclient"' "$WORK/unified/device-management.log"
ulog 'process == "softwareupdated"' "$WORK/unified/software-update.log"

step "Recording device state"
sw_vers > "$WORK/state/macos.txt" 2>&1
system_profiler SPHardwareDataType SPSoftwareDataType > "$WORK/state/system.txt" 2>&1
profiles status -type enrollment > "$WORK/state/enrollment.txt" 2>&1
profiles status -type bootstraptoken > "$WORK/state/bootstrap-token.txt" 2>&1
profiles list -all > "$WORK/state/profiles.txt" 2>&1
ls -l /Library/LaunchDaemons /Library/LaunchAgents > "$WORK/state/launchd-items.txt" 2>&1
fdesetup status > "$WORK/state/filevault.txt" 2>&1
app-sso platform -s > "$WORK/state/platform-sso.txt" 2>&1

if [[ "$SYSD" == "1" ]]; then
  step "Running sysdiagnose (this takes several minutes)"
  sysdiagnose -u -b -f "$WORK" -A "sysdiagnose_$STAMP" > "$WORK/state/sysdiagnose-run.txt" 2>&1
fi

step "Zipping"
ZIP="$DEST/Brisvale-Logs-$HOST-$STAMP.zip"
TMPZIP="$WORKROOT/Brisvale-Logs-$HOST-$STAMP.zip"
if ! ditto -c -k --sequesterRsrc --keepParent "$WORK" "$TMPZIP"; then
  print -r -- "ZIP_FAILED"
  exit 1
fi
rm -rf "$WORK"
# The zip goes to the Desktop with the user's own rights, never over an existing
# file or through a link the user's side could have put at its name.
chown "$USER_NAME":staff "$TMPZIP"
chown "$USER_NAME" "$WORKROOT"
if [[ -e "$ZIP" || -L "$ZIP" ]] || ! sudo -u "$USER_NAME" /bin/mv -n "$TMPZIP" "$ZIP"; then
  print -r -- "Refusing to replace $ZIP"
  rm -rf "$WORKROOT"
  print -r -- "ZIP_FAILED"
  exit 1
fi
rm -rf "$WORKROOT"
print -r -- "ZIP=$ZIP"
)SCRIPT");
    return script;
}

} // namespace LogCollectionScript
