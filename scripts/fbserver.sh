#!/usr/bin/env bash
# Starts or stops a local Firebird server for the tests that go through a server.
#   scripts/fbserver.sh start PIDFILE   starts one unless its port already answers
#   scripts/fbserver.sh stop PIDFILE    stops the guard we started (by PID) and its server
# The server is of the series Debian installed (the folder of /etc/firebird holding
# SYSDBA.password, as the tests find it), on the port that series' configuration gives
# it: 3050, or 3051 for Firebird 4.0 on Debian 13.
set -euo pipefail

cmd=${1:?start or stop}
pidfile=${2:?pid file}

series=$(ls -d /etc/firebird/*/SYSDBA.password 2>/dev/null | sed 's,^/etc/firebird/\(.*\)/SYSDBA.password$,\1,' \
         | sort -V | tail -n 1 || true)
port=3050
if [ -f "/etc/firebird/$series/service-port.conf" ]; then
    port=$(sed -n 's/^[[:space:]]*RemoteServicePort[[:space:]]*=[[:space:]]*\([0-9][0-9]*\).*/\1/p' \
           "/etc/firebird/$series/service-port.conf" | head -n 1)
fi

# "localhost" as the server binds it (RemoteBindAddress): 127.0.0.1, or ::1 on Debian 13.
port_open() { (exec 3<>"/dev/tcp/localhost/$port") 2>/dev/null; }

case "$cmd" in
start)
    if port_open; then
        echo "fbserver: a server already answers on port $port; using it"
        exit 0
    fi
    mkdir -p "$(dirname "$pidfile")"
    rm -f "$pidfile"
    # The guard runs as the packaged service user and replaces its PID file, so it writes
    # into a folder of that user (the caller's may be closed to it); the server's PID and
    # that file's name are then kept in the caller's file.
    install -d -o firebird -g firebird /run/firebird
    guardfile=$(runuser -u firebird -- mktemp /run/firebird/fbserver-XXXXXX.pid)
    runuser -u firebird -- /usr/sbin/fbguard -daemon -forever -pidfile "$guardfile"
    for _ in $(seq 1 100); do
        if port_open && [ -s "$guardfile" ]; then
            printf '%s\n%s\n' "$(cat "$guardfile")" "$guardfile" > "$pidfile"
            echo "fbserver: started (server PID $(head -n 1 "$pidfile"))"
            exit 0
        fi
        sleep 0.1
    done
    echo "fbserver: the server did not open port $port" >&2
    exit 1
    ;;
stop)
    [ -s "$pidfile" ] || exit 0
    # The guard writes its server's PID; the guard itself is that server's parent.
    server=$(head -n 1 "$pidfile")
    guardfile=$(sed -n 2p "$pidfile")
    guard=$(ps -o ppid= -p "$server" 2>/dev/null | tr -d ' ' || true)
    if [ -n "$guard" ] && [ "$(ps -o comm= -p "$guard" 2>/dev/null)" = fbguard ]; then
        kill "$guard" 2>/dev/null || true
    fi
    kill "$server" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$server" 2>/dev/null || true
    rm -f "$pidfile" ${guardfile:+"$guardfile"}
    echo "fbserver: stopped"
    ;;
*)
    echo "usage: $0 start|stop PIDFILE" >&2
    exit 2
    ;;
esac
