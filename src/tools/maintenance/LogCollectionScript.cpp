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

zmodload -F zsh/stat b:zstat
zmodload -F zsh/system b:sysopen

# Succeeds when nobody but root can have put the path there or changed it: every folder on
# the way, every link followed (each one read where only root can change it) and the path
# itself belong to root, and no group or other user can write any of them. Sets REAL to the
# path with its links followed, or REASON to why not.
root_only() {
  local cur="" c n=0
  local -a todo st
  REAL="" REASON=""
  if [[ "$1" != /* ]]; then REASON="$1 is not a full path"; return 1; fi
  zstat -L -A st / || { REASON="/ can't be read"; return 1; }
  if (( st[5] != 0 || (st[3] & 8#022) )); then REASON="/ can be changed by others than root"; return 1; fi
  todo=("${(@s:/:)1}")
  while (( $#todo )); do
    c="${todo[1]}"
    shift todo
    case "$c" in
      ""|.) continue ;;
      ..) cur="${cur%/*}"; continue ;;
    esac
    if ! zstat -L -A st -- "$cur/$c" 2>/dev/null; then REASON="$cur/$c isn't there"; return 1; fi
    if (( st[5] != 0 )); then REASON="$cur/$c doesn't belong to root"; return 1; fi
    if (( (st[3] & 8#170000) == 8#120000 )); then
      if (( ++n > 32 )); then REASON="$1 goes through too many links"; return 1; fi
      [[ "${st[14]}" == /* ]] && cur=""
      todo=("${(@s:/:)st[14]}" "${todo[@]}")
      continue
    fi
    if (( st[3] & 8#022 )); then REASON="$cur/$c can be changed by others than root"; return 1; fi
    cur="$cur/$c"
  done
  REAL="${cur:-/}"
}

# Runs an outside tool as root only when nobody but root can have put it there or changed it;
# otherwise says why in its place.
run_tool() {
  local tool="$1"
  shift
  if ! root_only "$tool"; then
    print -r -- "Skipped $tool: $REASON, so it was not run as root."
    return 1
  fi
  if [[ ! -f "$REAL" || ! -x "$REAL" ]]; then
    print -r -- "Skipped $tool: it is not a program."
    return 1
  fi
  "$REAL" "$@"
}

HOST="$(scutil --get LocalHostName 2>/dev/null)" || HOST="$(hostname -s)"
# A private folder of root's own: nobody else can plant or read anything in it.
WORKROOT="$(mktemp -d /private/tmp/brisvale-logs.XXXXXXXX)" || { print -r -- "ZIP_FAILED"; exit 1; }
WORK="$WORKROOT/Brisvale-Logs-$HOST-$STAMP"
mkdir -p "$WORK/logs" "$WORK/unified" "$WORK/state"

UHOME="$(dscl . -read "/Users/$USER_NAME" NFSHomeDirectory 2>/dev/null | awk '{print $2}')"

# Says in the collection's notes what was left out of it.
note() { print -r -- "$1" >> "$WORK/notes.txt"; }

# Moves what lies in a folder of root's into a folder of the work folder, into the folders
# already there; a name already taken keeps what it holds.
merge_into() {
  local e
  for e in "$1"/*(DN); do
    if [[ -d "$e" && -d "$2/${e:t}" && ! -L "$2/${e:t}" ]]; then
      merge_into "$e" "$2/${e:t}"
    elif [[ ! -e "$2/${e:t}" && ! -L "$2/${e:t}" ]]; then
      mv -- "$e" "$2/"
    fi
  done
}

# Unpacks a tar stream that a process of the user wrote into a folder of the work folder.
# Any process of the user can write that stream, so it may hold anything: devices, FIFOs,
# set-id files, links. Root unpacks it into a folder of its own that nobody else can reach,
# takes no owner and no mode from it, leaves out (and names in the notes) whatever is not a
# regular file or a folder, clears set-id bits, and only then moves the rest into place.
unpack_users_stream() {
  local dest="$1" stage e kind
  local -a st
  if ! stage="$(mktemp -d "$WORKROOT/unpack.XXXXXXXX")"; then
    cat > /dev/null
    return 1
  fi
  /usr/bin/tar --no-same-owner --no-same-permissions -C "$stage" -xf - 2>/dev/null
  for e in "$stage"/**/*(DN); do
    zstat -L -A st -- "$e" 2>/dev/null || continue
    case $(( st[3] & 8#170000 )) in
      $(( 8#100000 ))|$(( 8#040000 ))) kind="" ;;
      $(( 8#120000 ))) kind="a link" ;;
      $(( 8#020000 ))) kind="a character device" ;;
      $(( 8#060000 ))) kind="a block device" ;;
      $(( 8#010000 ))) kind="a FIFO" ;;
      $(( 8#140000 ))) kind="a socket" ;;
      *) kind="neither a file nor a folder" ;;
    esac
    if [[ -n "$kind" ]]; then
      rm -f -- "$e"
      note "Left out ${(V)${dest#$WORK/}}/${(V)${e#$stage/}}: it is $kind, and only files and folders are taken from what is read with the user's rights."
    elif (( st[3] & 8#7000 )); then
      chmod u-s,g-s,-t -- "$e"
    fi
  done
  mkdir -p "$dest"
  merge_into "$stage" "$dest"
  rm -rf -- "$stage"
}

# Copies a folder of the user's home with the user's rights, so that links the
# user planted there reach only what the user could read anyway.
grab_as_user() {
  local sub="$1" parent="$2" name="$3"
  [[ -n "$UHOME" ]] || return 0
  mkdir -p "$WORK/$sub"
  sudo -u "$USER_NAME" /usr/bin/tar -C "$parent" -cf - "$name" 2>/dev/null | unpack_users_stream "$WORK/$sub"
}

# Copies one file that a setting names (a launchd job's log) into a folder of the work
# folder. Root reads it itself only in a folder that nobody but root can change, opened
# without following a link and only when it is a regular file with one link; anything else
# is read with the user's own rights, so a link planted there reaches no more than the user
# could read anyway, and no more than 50 MB of it.
grab_file() {
  local dest="$1" f="$2" name="${2:t}" fd
  local -a st
  [[ "$f" == /* && -f "$f" && -n "$name" ]] || return 0
  if root_only "${f:h}" && sysopen -r -o nofollow,nonblock,cloexec -u fd "$REAL/$name" 2>/dev/null; then
    if zstat -A st -f "$fd" && (( (st[3] & 8#170000) == 8#100000 && st[4] == 1 )); then
      cat <&$fd > "$dest/$name"
    fi
    exec {fd}<&-
  elif ! sudo -u "$USER_NAME" /usr/bin/head -c 52428800 "$f" > "$dest/$name" 2>/dev/null; then
    rm -f -- "$dest/$name"
  fi
}

# Copies what lies in a folder, keeping its place below it, into a folder of the work folder:
# only files whose names match the pattern (all when none is given) and, with a cap, smaller
# than it. Root reads a folder itself only where nobody but root can change it, and each file
# in it as grab_file does; a folder anyone else can change is read with the user's own
# rights, as a whole, so whatever is swapped or linked into it reaches no more than the user
# could read anyway.
grab_tree() {
  local dest="$1" dir="$2" pattern="${3:-*}" cap="$4" e real
  local -a st size
  [[ -d "$dir" ]] || return 0
  if root_only "$dir"; then
    real="$REAL"
    mkdir -p "$dest"
    for e in "$real"/*(DN); do
      zstat -L -A st -- "$e" 2>/dev/null || continue
      if (( (st[3] & 8#170000) == 8#040000 )); then
        grab_tree "$dest/${e:t}" "$e" "$pattern" "$cap"
      elif [[ "${e:t}" == ${~pattern} ]] && { [[ -z "$cap" ]] || (( st[8] < cap )); }; then
        grab_file "$dest" "$e"
      fi
    done
  else
    [[ -n "$cap" ]] && size=(-size "-${cap}c")
    mkdir -p "$dest"
    sudo -u "$USER_NAME" /bin/sh -c 'cd "$1" && shift && find . "$@" -print0 | /usr/bin/tar --null -T - -cf -' \
        sh "$dir" -name "$pattern" -type f $size 2>/dev/null | unpack_users_stream "$dest"
  fi
}

# Copies vendor files and folders into a subfolder of the work folder, as grab_file and
# grab_tree do.
grab() {
  local sub="$1" p
  shift
  mkdir -p "$WORK/$sub"
  for p in "$@"; do
    if [[ -d "$p" && ! -L "$p" ]]; then
      grab_tree "$WORK/$sub/${p:t}" "$p"
    else
      grab_file "$WORK/$sub" "$p"
    fi
  done
}

ulog() {
  /usr/bin/log show --last "${HOURS}h" --style compact --predicate "$1" > "$2" 2>&1
}

step "Copying macOS log files"
grab logs /var/log/install.log /var/log/system.log /var/log/wifi.log

if [[ -e /usr/local/jamf/bin/jamf || -e /usr/local/bin/jamf ]]; then
  step "Jamf Pro agent found: collecting its logs"
  grab vendor/jamf /var/log/jamf.log
  run_tool /usr/local/bin/jamf version > "$WORK/vendor/jamf/jamf-version.txt" 2>&1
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
      if f="$(plutil -extract "$key" raw -o - "$plist" 2>/dev/null)"; then
        grab_file "$M/files" "$f"
      fi
    done
  done
  # Logs keep their place below the folder, so two files of one name both arrive.
  grab_tree "$M/files" "$MOSYLE" '*.log' 52428800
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
# The user gets a copy written with the user's own rights from what root reads of its own
# file, never over an existing file or through a link at its name; root's folder stays
# root's until root removes it. When the copy fails, the user's side says why (a full disk,
# a folder the user may not write in) in the last words of its last line.
WHY=""
if [[ -e "$ZIP" || -L "$ZIP" ]]; then
  WHY="Refusing to replace $ZIP"
elif ! WHY="$(sudo -u "$USER_NAME" /bin/sh -c \
    'set -C && exec 3> "$1" && if ! cat >&3; then rm -f -- "$1"; exit 1; fi' sh "$ZIP" < "$TMPZIP" 2>&1)"; then
  WHY="${WHY##*$'\n'}"
  WHY="Couldn't write $ZIP: ${${WHY##*: }:-the copy as $USER_NAME failed}"
else
  WHY=""
fi
if [[ -n "$WHY" ]]; then
  print -r -- "$WHY"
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
