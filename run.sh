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
    cmake --build "$build" -j"$(nproc)" --target corrige-detalhes-cli
    cli="$build/cli/corrige-detalhes-cli"
    cat >&2 <<EOF
The window needs a graphical display (DISPLAY or WAYLAND_DISPLAY is not set).
Run it under a virtual display:  xvfb-run ./run.sh
or use the command line, which runs the same correction. On the sample database:
  $cli count --database $bindir/EXEMPLO.FB
  $cli run --database $bindir/EXEMPLO.FB --update-products \\
      --set CST=60 CODCSOSN=102 ALIQICMS=18 SUBSTRIB=N CSTPIS=01 ALIQPIS=0,65 CSTCOFINS=01 ALIQCOFINS=3 \\
      --dry-run --report /tmp/exemplo.csv
Leave out --dry-run to write; $cli --help lists every option.
EOF
    exit 1
fi
exec "$bindir/corrige-detalhes" "$@"
