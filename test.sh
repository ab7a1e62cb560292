#!/usr/bin/env bash
# Installs what is missing, builds, checks the Debian package, starts a local Firebird
# server for the server tests, runs every test through CTest and stops the server it
# started. Every test runs twice: in the ordinary build and in build/asan, with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, where any report fails
# the test.
set -euo pipefail
cd "$(dirname "$0")"

# Prints how long each part took, for CI's time budget, and returns the part's status.
timed() {
    local label=$1 start=$SECONDS status=0
    shift
    "$@" || status=$?
    echo "test.sh: $label took $((SECONDS - start)) s" >&2
    return "$status"
}

timed installs scripts/install-deps.sh test
# The house style first: a file clang-format would change fails the suite before it builds.
timed format scripts/check-format.sh

jobs=$(nproc)
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
timed "build/test build" cmake --build build/test -j"$jobs"
timed "benchmarks build" cmake --build build/test -j"$jobs" --target benchmarks
deb=$(timed package scripts/package.sh build/test)
timed "package check" scripts/check-package.sh "$deb"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCD_SANITIZE=ON >/dev/null

pidfile="$PWD/build/test/fbserver.pid"
scripts/fbserver.sh start "$pidfile"
trap 'scripts/fbserver.sh stop "$pidfile"' EXIT

# The ordinary build's tests spend most of their time waiting (on the engine, the disk and
# the processes they start), so they run while the sanitizer build compiles; their output
# follows the build's.
log=build/test/ctest.log
timed "build/test tests" ctest --test-dir build/test --output-on-failure -j"$jobs" >"$log" 2>&1 &
tests=$!
built=0
timed "build/asan build" cmake --build build/asan -j"$jobs" || built=$?
passed=0
wait "$tests" || passed=$?
cat "$log"
[ "$built" -eq 0 ] || exit "$built"
[ "$passed" -eq 0 ] || exit "$passed"

timed "build/asan tests" ctest --test-dir build/asan --output-on-failure -j"$jobs"
