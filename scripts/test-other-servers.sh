#!/usr/bin/env bash
# Runs the suite's server tests (CTest label "server") against the Firebird servers that
# scripts/firebird-from-source.sh built, one series after the other:
#   scripts/test-other-servers.sh [SERIES...]     (default: every series built, of 2.5 and 5.0)
# Each server runs from a copy of its tree in a folder of its own, with its own
# configuration, lock folder, security database and a SYSDBA password made for this run,
# on a port no other server uses and on the loopback address only, as the firebird user
# (Debian's server package makes it): nothing of it is shared with the system's Firebird.
# It is stopped by its PID when its tests end, also on failure.
# The tests are those of build/test (CD_TEST_BUILD overrides it), built here if missing, run
# CD_TEST_JOBS at a time (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${CD_FIREBIRD_CACHE:-/var/cache/corrige-detalhes}
[ "$(id -u)" -eq 0 ] || { echo "test-other-servers: run it as root (its servers run as the firebird user)" >&2; exit 1; }
id firebird >/dev/null 2>&1 || { echo "test-other-servers: no firebird user (scripts/install-deps.sh installs Debian's server)" >&2; exit 1; }
build=${CD_TEST_BUILD:-build/test}
series_list=("$@")
if [ ${#series_list[@]} -eq 0 ]; then
    for s in 2.5 5.0; do
        [ -x "$cache/firebird-$s/firebird/bin/isql" ] && series_list+=("$s")
    done
fi
if [ ${#series_list[@]} -eq 0 ]; then
    echo "test-other-servers: no Firebird 2.5 or 5.0 server built in $cache (scripts/firebird-from-source.sh); none tested"
    exit 0
fi

if [ ! -f "$build/CTestTestfile.cmake" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" >/dev/null

# "localhost" as the client takes it: the server listens on 127.0.0.1.
port_open() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
free_port() {
    local port
    for port in $(seq "$1" 3999); do
        port_open "$port" || { echo "$port"; return; }
    done
    echo "test-other-servers: no free port from $1" >&2
    return 1
}

run=""
pid=""
stop_server() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=""
    fi
    [ -z "$run" ] || rm -rf "$run"
    run=""
}
trap stop_server EXIT
trap 'exit 130' INT TERM

status=0
for series in "${series_list[@]}"; do
    tree=$cache/firebird-$series/firebird
    [ -x "$tree/bin/isql" ] || { echo "test-other-servers: Firebird $series is not built in $tree" >&2; exit 1; }
    start=$SECONDS
    run=$(mktemp -d /tmp/cd-fb"$series"-XXXXXX)
    root=$run/firebird
    cp -a "$tree" "$root"
    mkdir "$run/lock"
    # A 2.5 server's legacy login takes eight characters of a password.
    password=$(head -c 256 /dev/urandom | LC_ALL=C tr -dc 'A-Za-z0-9' | cut -c 1-8)
    port=$(free_port "${CD_OTHER_SERVER_PORT:-3060}")
    # A 5.0 server takes a parameter's first value, a 2.5 server its last: this run's come
    # first, and the trees' own configurations (the releases' templates) set neither.
    { printf 'RemoteServicePort = %s\nRemoteBindAddress = 127.0.0.1\n' "$port"; cat "$root/firebird.conf"; } >"$root/firebird.conf.new"
    mv "$root/firebird.conf.new" "$root/firebird.conf"
    env=(env FIREBIRD="$root" FIREBIRD_LOCK="$run/lock" FIREBIRD_TMP="$run" LD_LIBRARY_PATH="$root/lib")
    case "$series" in
    2.5) program=$root/bin/fbserver ;;
    *)
        program=$root/bin/firebird
        # Its SYSDBA is made with the embedded engine, before the server starts.
        printf "create user SYSDBA password '%s' using plugin Srp;\ncommit;\n" "$password" \
            | "${env[@]}" "$root/bin/isql" -q -user SYSDBA "$root/security${series%%.*}.fdb" >/dev/null
        ;;
    esac
    # As the packaged servers do, it runs as the firebird user: a file only root may read
    # stays closed to it.
    chown -R firebird:firebird "$run"
    "${env[@]}" setpriv --reuid=firebird --regid=firebird --init-groups setsid "$program" </dev/null >"$run/server.log" 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
        port_open "$port" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! port_open "$port"; then
        cat "$run/server.log" >&2
        echo "test-other-servers: the Firebird $series server did not open port $port" >&2
        exit 1
    fi
    if [ "$series" = 2.5 ]; then
        # Its security database comes with SYSDBA's well-known password: changed before any test.
        printf 'modify SYSDBA -pw %s\nquit\n' "$password" \
            | "${env[@]}" ISC_USER=SYSDBA ISC_PASSWORD=masterkey "$root/bin/gsec" -database "localhost/$port:$root/security2.fdb" \
                >"$run/gsec.log" 2>&1 || { cat "$run/gsec.log" >&2; echo "test-other-servers: SYSDBA's password not set" >&2; exit 1; }
    fi
    echo "test-other-servers: Firebird $series server on port $port (PID $pid), ready in $((SECONDS - start)) s"
    tested=0
    CD_SERVER_SERIES=$series CD_SERVER_PORT=$port CD_SERVER_PASSWORD=$password CD_SERVER_ROOT=$root \
        ctest --test-dir "$build" -L server --output-on-failure -j"${CD_TEST_JOBS:-$(nproc)}" || tested=$?
    echo "test-other-servers: Firebird $series server tests took $((SECONDS - start)) s"
    [ "$tested" -eq 0 ] || status=$tested
    stop_server
done
exit "$status"
