#!/usr/bin/env bash
# Checks a Debian package of the tool as a technician would meet it, without installing
# anything into this machine: its name and dependencies, the files it carries, and its
# programs, menu entry and manual page run from a scratch folder it is unpacked into.
#   scripts/check-package.sh corrige-detalhes_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."

deb=$(realpath "${1:?usage: $0 PACKAGE.deb}")
fail() { echo "check-package: $*" >&2; exit 1; }

name=$(basename "$deb")
version=$(dpkg-deb -f "$deb" Version)
[ "$name" = "corrige-detalhes_${version}_$(dpkg-deb -f "$deb" Architecture).deb" ] \
    || fail "$name is not named corrige-detalhes_<version>_<architecture>.deb"

# Computed from the programs' libraries, plus the engine a plain file path needs: the
# client library's series (the source package of libfbclient2), and Firebird 3.0's too
# where the client is newer; and the condensed face the window's captions are sized for.
depends=$(dpkg-deb -f "$deb" Depends)
series=$(dpkg-query -W -f='${source:Package}' libfbclient2)
engines=("$series-server-core")
[ "$series" = firebird3.0 ] || engines+=(firebird3.0-server-core)
# Debian 13 renamed some libraries' packages for 64-bit time (libqt6core6t64).
for p in libqt6widgets6 libqt6core6 libfbclient2 libstdc++6 fonts-dejavu-extra "${engines[@]}"; do
    escaped=$(sed 's/[.+]/\\&/g' <<<"$p")
    [[ ", $depends," =~ ,\ $escaped(t64)?[\ ,] ]] || fail "Depends lacks $p: $depends"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
doc="$root/usr/share/doc/corrige-detalhes"
for f in usr/bin/corrige-detalhes usr/bin/corrige-detalhes-cli usr/share/applications/corrige-detalhes.desktop \
         usr/share/man/man1/corrige-detalhes-cli.1.gz usr/share/doc/corrige-detalhes/README.md \
         usr/share/doc/corrige-detalhes/guia.md; do
    [ -f "$root/$f" ] || fail "missing /$f"
done
# Every picture the guide shows travels with it.
for picture in $(grep -o '](\([^)#]*\.png\))' "$doc/guia.md" | sed 's/^](\(.*\))$/\1/'); do
    [ -f "$doc/$picture" ] || fail "the guide shows $picture, which the package lacks"
done
# Each icon is of the size its folder says.
icons=("$root"/usr/share/icons/hicolor/*/apps/corrige-detalhes.png)
[ -f "${icons[0]}" ] || fail "no icon in the hicolor theme"
for icon in "${icons[@]}"; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    [ "$(identify -format '%wx%h' "$icon")" = "$size" ] || fail "$icon is not $size"
done

# The programs as unpacked, without a display and with settings of their own.
export XDG_CONFIG_HOME="$scratch/config"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM ISC_USER ISC_PASSWORD
for program in corrige-detalhes corrige-detalhes-cli; do
    answer=$("$root/usr/bin/$program" --version)
    [ "$answer" = "$program $version" ] || fail "$program --version says \"$answer\""
done
scripts/make-sample-db.sh "$scratch/EXEMPLO.FB" >/dev/null
counted=$("$root/usr/bin/corrige-detalhes-cli" count --database "$scratch/EXEMPLO.FB")
[ "$counted" = $'Produtos: 300\nProdutos sem PRODUTODETALHE: 100' ] || fail "count said: $counted"

# A hint (a further category that could be named) is advice, not a fault.
validation=$(desktop-file-validate "$root/usr/share/applications/corrige-detalhes.desktop" 2>&1) \
    || fail "desktop-file-validate: $validation"
if grep -E "error|warning" <<<"$validation"; then
    fail "desktop-file-validate complains"
fi

man_errors=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -P cat -l "$root/usr/share/man/man1/corrige-detalhes-cli.1.gz" \
             2>&1 >/dev/null) || fail "man could not render the page: $man_errors"
[ -z "$man_errors" ] || fail "man warns: $man_errors"

echo "check-package: $name is sound"
