#!/usr/bin/env bash
# Installs what is missing, builds the tool (Release) and starts it. The first time it
# also puts a sample database, EXEMPLO.FB, beside the program, where the file dialog opens.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh run

build=build/run
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target corrige-detalhes cria-exemplo

"$build/app/cria-exemplo" tests/sql/schema.sql "$build/app/EXEMPLO.FB"
exec "$build/app/corrige-detalhes" "$@"
