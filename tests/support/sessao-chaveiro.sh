#!/bin/sh
# Runs a test program in a D-Bus session of its own with GNOME Keyring's secret service
# unlocked in it, as a desktop session has: the keyring's files in a folder that goes
# with the session. Used as the tests' launcher: tests/support/sessao-chaveiro.sh PROGRAM ARGS...
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The daemon ends with the session's bus, which dbus-run-session ends with the program.
dbus-run-session -- sh -c '
    printf "%s" "senha-do-chaveiro-de-teste" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    "$@"
' sessao "$@"
