#!/bin/sh
# Starts an unlocked keyring on the current (private) session bus, then runs the given command.
set -e
export XDG_DATA_HOME="$(mktemp -d)"
export XDG_RUNTIME_DIR="$XDG_DATA_HOME/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
eval "$(printf 'test-password' | gnome-keyring-daemon --unlock --components=secrets)"
# The daemon claims its bus name after it returns; wait for it (at most 10 s) so that the bus does
# not start a second, locked daemon for the test.
i=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
  i=$((i + 1))
  [ $i -gt 100 ] && { echo "keyring did not start" >&2; exit 1; }
  sleep 0.1
done
status=0
"$@" || status=$?
rm -rf "$XDG_DATA_HOME"
exit $status
