#!/usr/bin/env bash
# Draws again the pictures of docs/guia.md, from the tool as it is built now: the window,
# the file dialog with a server's database typed in its name field, the window with a
# database open (its preview), its two check boxes, the settings window, the history window
# over a journal of a few runs with the selected run's details, the guide's own window
# (F1), and the refusal of values and the confirmation at "Converter". Run it after
# changing the window, look at each picture, and commit them.
#   scripts/guide-pictures.sh
# BUILD_DIR chooses the build folder, as for scripts/screenshot.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-$PWD/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" -j2 --target corrige-detalhes corrige-detalhes-cli >/dev/null

# Drawn as on a technician's machine: in a mount namespace of the script's own, where /home
# and /tmp are fresh tmpfs, the folders are /home/tecnico/..., not temporary ones, and
# nothing of the machine's /home and /tmp (the engines' lock files among them) is touched;
# the history names the technician's computer, not this one.
if [ -z "${CD_GUIDE_PICTURES_INSIDE:-}" ]; then
    exec unshare --map-root-user --mount --uts env CD_GUIDE_PICTURES_INSIDE=1 BUILD_DIR="$build" "$0" "$@"
fi
hostname notebook-tecnico
mount -t tmpfs tmpfs /home
mount -t tmpfs tmpfs /tmp
export HOME=/home/tecnico
folder="$HOME/Orvanta"
mkdir -p "$folder"
scripts/make-sample-db.sh "$folder/LOJA01.FB" >/dev/null

# In Brazilian Portuguese, as the stores' machines run: dates, and Qt's own dialogs. The
# locale is compiled into a folder of the script's own when the machine has not got it.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if ! locale -a 2>/dev/null | grep -qix 'pt_BR.utf8'; then
    mkdir "$scratch/locale"
    localedef -i pt_BR -f UTF-8 "$scratch/locale/pt_BR.UTF-8"
    export LOCPATH="$scratch/locale"
fi
export LC_ALL=pt_BR.UTF-8 LANG=pt_BR.UTF-8 2>/dev/null
# The technician's own journal and settings, in the fresh home.
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" PROGRAM="$build/app/corrige-detalhes"
scripts/screenshot.sh docs/janela.png
scripts/screenshot.sh --settings docs/configuracoes.png
scripts/screenshot.sh --dialog 'loja01:/dados/ORVANTA.FB' docs/dialogo-abrir.png
scripts/screenshot.sh --open "$folder/LOJA01.FB" docs/previa.png
# The two check boxes and the path below them, cut from the window.
convert docs/previa.png -crop 633x70+0+345 +repage docs/caixas.png
# "Converter" with values typed (the middles of the fields in the window), the check box
# of the product rows ticked first: values refused before anything, then the confirmation
# with a code outside its table.
scripts/screenshot.sh --converter "$folder/LOJA01.FB|60,360:|220,173:1,,5|220,316:165" docs/recusa.png
scripts/screenshot.sh --converter \
    "$folder/LOJA01.FB|60,360:|220,100:60|220,125:105|220,149:7.5|220,316:0.65|500,292:01" docs/confirmacao.png

# A correction of each of two stores, the first one taken back with one product kept; the
# last one, shown selected, with its values.
cli="$build/cli/corrige-detalhes-cli"
scripts/make-sample-db.sh "$folder/LOJA02.FB" >/dev/null
values=(--set CST=60 CODCSOSN=102 ALIQICMS=7,5 ALIQPIS=0,65 CSTPIS=01)
"$cli" run --database "$folder/LOJA01.FB" --update-products "${values[@]}" >/dev/null 2>&1
echo "UPDATE PRODUTO SET CODTRIBUT00 = '020' WHERE CODPROD = '000003'; COMMIT;" \
    | isql-fb -q -u SYSDBA "$folder/LOJA01.FB" >/dev/null
"$cli" undo 1 --skip-changed >/dev/null 2>&1
"$cli" run --database "$folder/LOJA02.FB" --update-products "${values[@]}" >/dev/null 2>&1
scripts/screenshot.sh --history docs/historico.png
