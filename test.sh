#!/usr/bin/env bash
# Installs what is missing, builds, starts a local Firebird server for the server tests,
# runs every test through CTest and stops the server it started.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh test

jobs=$(nproc)
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$jobs"

pidfile="$PWD/build/test/fbserver.pid"
scripts/fbserver.sh start "$pidfile"
trap 'scripts/fbserver.sh stop "$pidfile"' EXIT

ctest --test-dir build/test --output-on-failure -j"$jobs"
