#!/usr/bin/env bash
# Builds a Firebird server of a series Debian does not ship, from Firebird's public source,
# for scripts/test-other-servers.sh:
#   scripts/firebird-from-source.sh SERIES [TARBALL]
# SERIES is 2.5 or 5.0; TARBALL defaults to the newest ../shared/firebird/firebird-SERIES.*-src.tar.xz
# beside the clone. The server tree goes to /var/cache/corrige-detalhes/firebird-SERIES
# (CD_FIREBIRD_CACHE overrides the parent folder), once per source: a later call with a
# tarball of the same checksum (and this same script) reuses it. CD_BUILD_JOBS caps make's
# jobs for 5.0 (default: every core). Needs root for its Debian packages. It starts nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

series=${1:?usage: $0 2.5|5.0 [TARBALL]}
case "$series" in
2.5 | 5.0) ;;
*) echo "firebird-from-source: series $series is not 2.5 or 5.0" >&2; exit 2 ;;
esac
tarball=${2:-}
if [ -z "$tarball" ]; then
    tarball=$(ls ../shared/firebird/firebird-"$series".*-src.tar.xz 2>/dev/null | sort -V | tail -n 1 || true)
    [ -n "$tarball" ] || { echo "firebird-from-source: no ../shared/firebird/firebird-$series.*-src.tar.xz" >&2; exit 1; }
fi
[ -f "$tarball" ] || { echo "firebird-from-source: $tarball is not a file" >&2; exit 1; }
tarball=$(realpath "$tarball")

cache=${CD_FIREBIRD_CACHE:-/var/cache/corrige-detalhes}/firebird-$series
start=$SECONDS
mkdir -p "$(dirname "$cache")"
# One build per series at a time: a second would write the same tree.
exec 9>"$cache.lock"
flock 9

# The source's checksum, and this script's: a build made by another recipe is made again.
sum="$(sha256sum "$tarball" | cut -d ' ' -f 1) $(sha256sum "$0" | cut -d ' ' -f 1)"
if [ -f "$cache/source.sha256" ] && [ "$(cat "$cache/source.sha256")" = "$sum" ] && [ -x "$cache/firebird/bin/isql" ]; then
    echo "firebird-from-source: Firebird $series of $(basename "$tarball") already built in $cache (took $((SECONDS - start)) s)"
    exit 0
fi

scripts/install-deps.sh firebird-source

work=$(mktemp -d "$cache.build.XXXXXX")
trap 'rm -rf "$work"' EXIT
tar -xJf "$tarball" -C "$work"
src=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
log=$work/build.log
echo "firebird-from-source: building Firebird $series from $(basename "$tarball") (log: $log while it runs)"

# Prints the build log's end when a step fails, the log itself goes with the work folder.
step() {
    "$@" >>"$log" 2>&1 || { tail -n 60 "$log" >&2; echo "firebird-from-source: failed: $*" >&2; exit 1; }
}

case "$series" in
2.5)
    # Its code predates C++11 and relies on what newer compilers optimise away (a server
    # built without these flags crashes under concurrent work); its makefiles add the
    # flags of the environment after their own, so make is given them too. Its first
    # build stages are not safe in parallel.
    flags=(CXXFLAGS="-O2 -std=gnu++98 -fno-delete-null-pointer-checks -fno-lifetime-dse -Wno-narrowing -fpermissive"
           CFLAGS="-O2 -fno-delete-null-pointer-checks -fno-lifetime-dse")
    # Its status texts' buffers ask whether the thread that made one still lives through
    # pthread_kill(thread, 0), which today's C library answers with a crash once that
    # thread has ended (the server dies after a few hundred connections): each thread
    # keeps a buffer of its own instead, 4 KB for every thread the server ever started.
    sed -i 's/if (pthread_kill((pthread_t)thread, 0) == ESRCH)/if (false)/' "$src/src/common/fb_exception.cpp"
    grep -q 'if (false)' "$src/src/common/fb_exception.cpp" || { echo "firebird-from-source: 2.5's thread probe not found" >&2; exit 1; }
    (cd "$src" && step env NOCONFIGURE=1 ./autogen.sh)
    (cd "$src" && step env "${flags[@]}" ./configure --prefix=/opt/firebird --enable-superserver --with-system-icu --with-system-editline)
    (cd "$src" && step env "${flags[@]}" make)
    tree=$src/gen/firebird
    # What its installer would put in place before the first start: the character sets'
    # configuration and module under the name the engine looks for, and a configuration.
    cp "$src/gen/install/misc/fbintl.conf" "$tree/intl/"
    cp "$tree/intl/libfbintl.so" "$tree/intl/fbintl.so"
    grep -v '@UDF_COMMENT@' "$src/builds/install/misc/firebird.conf.in" >"$tree/firebird.conf"
    : >"$tree/aliases.conf"
    ;;
5.0)
    (cd "$src" && step ./autogen.sh --prefix=/opt/firebird --with-builtin-tommath=no --with-system-editline)
    (cd "$src" && step make -j"${CD_BUILD_JOBS:-$(nproc)}")
    tree=$src/gen/Release/firebird
    ;;
esac

rm -rf "$cache.new"
mkdir -p "$cache.new"
cp -a "$tree" "$cache.new/firebird"
# Links into the build folder (5.0's own libtommath, which its client library needs even
# with the system's) become the files they name.
find "$cache.new/firebird" -type l | while read -r link; do
    target=$(readlink -f "$link")
    case "$target" in "$work"/*) cp --remove-destination "$target" "$link" ;; esac
done
# Without their debugging sections the programs take a sixth of the room, and each test
# run copies the tree.
find "$cache.new/firebird" -type f \( -perm -u+x -o -name '*.so*' \) -exec strip --strip-debug {} + 2>/dev/null || true
echo "$sum" >"$cache.new/source.sha256"
rm -rf "$cache"
mv "$cache.new" "$cache"
echo "firebird-from-source: Firebird $series built in $cache (took $((SECONDS - start)) s)"
