#!/bin/sh
# Takes a picture of the main window as it is drawn on a screen:
#   scripts/screenshot.sh OUT.png
# Builds the tool when needed, starts it on a virtual X display (Xvfb), saves the
# window's picture and stops the tool. BUILD_DIR chooses the build folder (default build).
set -eu

if [ $# -ne 1 ]; then
    echo "usage: $0 OUT.png" >&2
    exit 2
fi
out=$(realpath -m "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" -j2 --target corrige-detalhes >/dev/null

# Folders of its own, so the picture never touches the user's settings.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT

XDG_CONFIG_HOME=$config XDG_RUNTIME_DIR=$config QT_QPA_PLATFORM=xcb \
xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" sh -c '
    "$1" &
    pid=$!
    id=
    for _ in $(seq 100); do
        id=$(xwininfo -root -tree | awk "/Detalhes de Produtos/ { print \$1; exit }")
        [ -n "$id" ] && break
        sleep 0.1
    done
    status=0
    if [ -n "$id" ]; then
        sleep 1    # let the window finish painting
        import -window "$id" "$2" || status=1
    else
        echo "the window did not appear" >&2
        status=1
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit $status
' screenshot "$build/app/corrige-detalhes" "$out"
echo "$out"
