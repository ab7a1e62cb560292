#!/usr/bin/env bash
# Runs ./test.sh of this checkout's commit on Debian 13 (trixie), whose client library and
# server are Firebird 4.0, in a chroot kept outside the clone so that later runs reuse it,
# what it installed and its compiler cache:
#   scripts/test-debian13.sh
# CD_DEBIAN13_ROOT (default /var/cache/corrige-detalhes/trixie) is the chroot and
# CD_DEBIAN_MIRROR the archive debootstrap fetches from. Needs root; installs debootstrap
# and iproute2 where missing. The chroot's mounts live in a mount namespace of their own and its tests in a
# network namespace of their own, so its server never meets this machine's.
set -euo pipefail
cd "$(dirname "$0")/.."

root=${CD_DEBIAN13_ROOT:-/var/cache/corrige-detalhes/trixie}
mirror=${CD_DEBIAN_MIRROR:-http://deb.debian.org/debian}
clone=/root/corrige-detalhes

[ "$(id -u)" -eq 0 ] || { echo "test-debian13: run it as root (debootstrap, chroot, mounts)" >&2; exit 1; }
missing=()
command -v debootstrap >/dev/null || missing+=(debootstrap)
command -v ip >/dev/null || missing+=(iproute2)
if [ ${#missing[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

timed() {
    local label=$1 start=$SECONDS
    shift
    "$@"
    echo "test-debian13: $label took $((SECONDS - start)) s"
}
export -f timed

# One run at a time per chroot: a second would share its mounts, server and clone.
mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
flock 9

# A chroot is ready once debootstrap finished; a half-made one is made again.
if [ ! -e "$root/.debootstrap-done" ]; then
    rm -rf "$root.partial"
    timed debootstrap debootstrap --variant=minbase trixie "$root.partial" "$mirror"
    # Packages' scripts start no service in the chroot: its tests start their own server.
    printf '#!/bin/sh\nexit 101\n' >"$root.partial/usr/sbin/policy-rc.d"
    chmod +x "$root.partial/usr/sbin/policy-rc.d"
    # What an installed system has and debootstrap leaves out: the server and the tests
    # find each other through "localhost", which must resolve without the network.
    printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$root.partial/etc/hosts"
    rm -rf "$root"
    mv "$root.partial" "$root"
    touch "$root/.debootstrap-done"
fi

rm -rf "$root$clone"
git clone -q --no-hardlinks "$PWD" "$root$clone"
git -C "$root$clone" checkout -q "$(git rev-parse HEAD)"

# Runs in a private mount namespace: its mounts vanish with it even if it is killed; the
# trap unmounts them in order on any ordinary end.
unshare --mount --propagation private -- bash -s "$root" "$clone" <<'EOF'
set -euo pipefail
root=$1 clone=$2
mounted=()
cleanup() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" || umount -l "${mounted[i]}" || true
    done
}
trap cleanup EXIT
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /sys "$root/sys" && mounted+=("$root/sys")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")

env=(/usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8)
timed installs chroot "$root" "${env[@]}" bash -c "
    set -e
    command -v ccache >/dev/null || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ccache; }
    for use in test package run; do $clone/scripts/install-deps.sh \$use; done"
# The tests, without the network (so everything they need is installed above): only this
# namespace's loopback, where the chroot's own Firebird 4.0 server answers on its port.
timed ./test.sh unshare --net -- bash -c "
    ip link set lo up
    exec chroot '$root' ${env[*]} \
        CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_DIR=/var/cache/ccache CCACHE_BASEDIR=$clone $clone/test.sh"
EOF
