#!/usr/bin/env bash
# Draws again the pictures of docs/guia.md, from the tool as it is built now: the window,
# and the file dialog with a server's database typed in its name field. Run it after
# changing the window and commit the pictures.
#   scripts/guide-pictures.sh
# BUILD_DIR chooses the build folder, as for scripts/screenshot.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-$PWD/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" -j2 --target corrige-detalhes >/dev/null

# The dialog opens in the program's folder: a folder of the program and a store's
# database, as a technician's machine would have, rather than the build folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
folder="$scratch/Orvanta"
mkdir "$folder"
cp "$build/app/corrige-detalhes" "$folder/"
scripts/make-sample-db.sh "$folder/LOJA01.FB" >/dev/null

# A locale without the decimal comma: the tool, and so the pictures, speak Brazilian
# Portuguese whatever the machine's language.
export LC_ALL=C.UTF-8 PROGRAM="$folder/corrige-detalhes"
scripts/screenshot.sh docs/janela.png
scripts/screenshot.sh --dialog 'loja01:/dados/ORVANTA.FB' docs/dialogo-abrir.png
