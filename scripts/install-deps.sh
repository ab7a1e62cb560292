#!/usr/bin/env bash
# Installs the Debian packages the tool and its tests need, only those that are missing.
#   scripts/install-deps.sh [run|test|package]
set -euo pipefail

packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev firebird-dev libfbclient2 libsqlite3-dev firebird3.0-server-core firebird3.0-utils fonts-dejavu-core qt6-translations-l10n)
case "${1:-test}" in
test) packages+=(firebird3.0-server libgtest-dev xvfb xauth imagemagick clang libclang-rt-14-dev lld
                 desktop-file-utils man-db x11-utils xdotool) ;;
run) packages+=(firebird3.0-server) ;;
package) packages+=(dpkg-dev file) ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
