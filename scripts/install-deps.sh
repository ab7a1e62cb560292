#!/usr/bin/env bash
# Installs the Debian packages the tool and its tests need, only those that are missing.
#   scripts/install-deps.sh [run|test|package|firebird-source]
# Version-bound packages follow what this release offers: the Firebird engine of the series
# its client library comes from, and the sanitizer runtime of the clang it installs. llvm
# brings llvm-symbolizer, without which the sanitizers warn on standard error at exit.
set -euo pipefail

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive

# The first word after FIELD: in what apt-cache says of PACKAGE's candidate.
candidate_field() {
    apt-cache show --no-all-versions "$2" 2>/dev/null | sed -n "s/^$1: \([^ ,]*\).*/\1/p" | head -n 1
}
# "firebird3.0" on Debian 12, "firebird4.0" on Debian 13: the source of libfbclient2.
firebird_series() {
    local series
    series=$(dpkg-query -W -f='${source:Package}' libfbclient2 2>/dev/null || true)
    [ -n "$series" ] || series=$(candidate_field Source libfbclient2)
    echo "$series"
}
# clang-14 on Debian 12, clang-19 on Debian 13: the compiler the clang package brings.
clang_version() {
    apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1
}

series=$(firebird_series)
if [ -z "$series" ]; then
    $SUDO apt-get update -qq
    series=$(firebird_series)
fi
[ -n "$series" ] || { echo "install-deps: apt knows no libfbclient2" >&2; exit 1; }

# QtKeychain reaches the Secret Service (GNOME Keyring, KWallet) through libsecret, which it
# loads when it runs; the keyring tests run a session bus with GNOME Keyring of their own.
packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev firebird-dev libfbclient2 libsqlite3-dev
          "$series-server-core" "$series-utils" fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n
          qtkeychain-qt6-dev libsecret-1-0)
# A client newer than Firebird 3 also carries Firebird 3's engine, for the stores' files of
# that on-disk structure (see db/internal/OlderEngines.h).
[ "$series" = firebird3.0 ] || packages+=(firebird3.0-server-core)
case "${1:-test}" in
test)
    clang=$(clang_version)
    [ -n "$clang" ] || { $SUDO apt-get update -qq; clang=$(clang_version); }
    [ -n "$clang" ] || { echo "install-deps: apt knows no clang" >&2; exit 1; }
    # git: scripts/check-format.sh lists the tree's files with it, and the Debian 13 pass's
    # chroot has none.
    packages+=("$series-server" libgtest-dev xvfb xauth imagemagick clang "libclang-rt-$clang-dev" llvm lld
               desktop-file-utils man-db x11-utils xdotool gnome-keyring dbus-daemon dbus-bin clang-format git) ;;
run) packages+=("$series-server") ;;
package) packages+=(dpkg-dev file) ;;
# What scripts/firebird-from-source.sh needs to build the 2.5 and 5.0 servers, and they to run.
firebird-source) packages+=(autoconf automake libtool libtool-bin libtommath-dev libtomcrypt-dev libicu-dev
                            zlib1g-dev libedit-dev libncurses-dev libre2-dev xz-utils) ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# On standard error: scripts/package.sh prints only the package's path on its output.
echo "Installing: ${missing[*]}" >&2
$SUDO apt-get update -qq >&2
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
