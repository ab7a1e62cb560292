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
# dbus-run-session ends the bus with the program. The keyring's daemon runs in the
# foreground, so that it is ended by its PID whatever the bus does; the program starts once
# the daemon serves the secrets (5 s at most), else D-Bus would start a locked one for it.
dbus-run-session -- sh -c '
    printf "%s" "senha-do-chaveiro-de-teste" \
        | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    keyring=$!
    for _ in $(seq 50); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null \
            | grep -q "boolean true" && break
        sleep 0.1
    done
    status=0
    "$@" || status=$?
    kill "$keyring" 2>/dev/null || true
    wait "$keyring" 2>/dev/null || true
    exit $status
' sessao "$@"
