#!/usr/bin/env bash
# Draws again the pictures of docs/guia.md, from the tool as it is built now: the window,
# the file dialog with a server's database typed in its name field, the window with a
# database open (its preview), its two check boxes, the refusal of values and the
# confirmation at "Converter", and the history window over a journal of a few runs. Run it after changing the window and commit the pictures.
#   scripts/guide-pictures.sh
# BUILD_DIR chooses the build folder, as for scripts/screenshot.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-$PWD/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" -j2 --target corrige-detalhes corrige-detalhes-cli >/dev/null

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
# A journal of its own, never the user's.
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
scripts/screenshot.sh docs/janela.png
scripts/screenshot.sh --dialog 'loja01:/dados/ORVANTA.FB' docs/dialogo-abrir.png
scripts/screenshot.sh --open "$folder/LOJA01.FB" docs/previa.png
# The two check boxes and the path below them, cut from the window.
convert docs/previa.png -crop 633x70+0+345 +repage docs/caixas.png
# "Converter" with values typed (the middles of the fields in the window): values refused
# before anything, then the confirmation with a code outside its table; the check box of
# the product rows ticked first.
scripts/screenshot.sh --converter "$folder/LOJA01.FB|60,360:|220,173:1,,5|220,316:165" docs/recusa.png
scripts/screenshot.sh --converter \
    "$folder/LOJA01.FB|60,360:|220,100:60|220,125:105|220,149:7.5|220,316:0.65|500,292:01" docs/confirmacao.png

# A correction of each of two stores, the first one taken back with one product kept.
cli="$build/cli/corrige-detalhes-cli"
scripts/make-sample-db.sh "$folder/LOJA02.FB" >/dev/null
values=(--set CST=60 CODCSOSN=102 ALIQICMS=7,5 ALIQPIS=0,65 CSTPIS=01)
"$cli" run --database "$folder/LOJA01.FB" --update-products "${values[@]}" >/dev/null 2>&1
"$cli" run --database "$folder/LOJA02.FB" --update-products "${values[@]}" >/dev/null 2>&1
echo "UPDATE PRODUTO SET CODTRIBUT00 = '020' WHERE CODPROD = '000003'; COMMIT;" \
    | isql-fb -q -u SYSDBA "$folder/LOJA01.FB" >/dev/null
"$cli" undo 1 --skip-changed >/dev/null 2>&1
scripts/screenshot.sh --history docs/historico.png
