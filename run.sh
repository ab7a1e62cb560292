#!/usr/bin/env bash
# Installs what is missing, builds (Release) and starts the tool. The first run also makes
# a sample database, EXEMPLO.FB, beside the program, where the file dialog opens.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh run

build=build/release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target corrige-detalhes

bindir="$build/app"
[ -e "$bindir/EXEMPLO.FB" ] || scripts/make-sample-db.sh "$bindir/EXEMPLO.FB"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "The window needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
    echo "On a machine without one, run it under a virtual display:  xvfb-run ./run.sh" >&2
    exit 1
fi
exec "$bindir/corrige-detalhes" "$@"
