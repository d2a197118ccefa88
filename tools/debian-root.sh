#!/bin/sh
# Makes ROOT a clean Debian 12 root (debootstrap --variant=minbase bookworm) holding PACKAGES and nothing else
# but what they need, from Debian's archive as this machine's apt configuration names it. Roots are cached by
# their package list (in DRAVEL_ROOT_CACHE, by default /var/cache/dravel-roots), so only the first run
# downloads; ROOT is a fresh copy each time. Needs root. Exits 77 (skipped) when Debian's archive can't be
# reached, saying so.
# Usage: tools/debian-root.sh ROOT [PACKAGES...]
set -eu
root=$1
shift
cache=${DRAVEL_ROOT_CACHE:-/var/cache/dravel-roots}
name=bookworm-$(echo "minbase $*" | md5sum | cut -c1-12)

skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "a clean root needs root (debootstrap, chroot)"

# The archive that this machine's apt uses for Debian's main suite.
mirror() {
    [ -n "${DRAVEL_DEBIAN_MIRROR:-}" ] && { echo "$DRAVEL_DEBIAN_MIRROR"; return; }
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -f "$sources" ] && sed -n 's/^URIs: *\([^ ]*\).*/\1/p' "$sources"
    done | grep -v security | head -n 1 | grep . && return
    sed -n 's/^deb  *\(\[[^]]*\] *\)\{0,1\}\([^ ]*\) .*/\2/p' /etc/apt/sources.list 2>/dev/null | grep -v security | head -n 1
}

# One run makes a root at a time, under the cache's lock; a run that waited finds it made. The archive is
# written under a name of its own and renamed, so that the cache never holds a part of one.
mkdir -p "$cache"
exec 9>"$cache/$name.lock"
if ! flock -n 9; then
    echo "waiting for another run that makes the root $name ($cache/$name.lock)"
    flock 9
fi
if [ ! -f "$cache/$name.tar" ]; then
    command -v debootstrap >/dev/null || skip "debootstrap is missing: apt-get install debootstrap"
    archive=$(mirror)
    [ -n "$archive" ] || skip "this machine's apt configuration names no Debian archive"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    echo "making a clean bookworm root with: ${*:-nothing more} (from $archive; cached in $cache)"
    if ! debootstrap --variant=minbase bookworm "$work/root" "$archive" >"$work/log" 2>&1; then
        tail -n 5 "$work/log"
        skip "debootstrap could not make a root from Debian's archive at $archive"
    fi
    if [ "$#" -gt 0 ]; then
        cp /etc/resolv.conf "$work/root/etc/resolv.conf"
        if ! "$(dirname "$0")/in-root.sh" "$work/root" sh -c \
            "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $*" \
            >"$work/log" 2>&1; then
            tail -n 5 "$work/log"
            skip "the root's apt-get could not install $* from Debian's archive"
        fi
        "$(dirname "$0")/in-root.sh" "$work/root" apt-get clean
    fi
    part=$(mktemp "$cache/$name.tar.XXXXXX")
    trap 'rm -rf "$work" "$part"' EXIT
    tar -C "$work/root" -cf "$part" .
    mv "$part" "$cache/$name.tar"
fi
flock -u 9
rm -rf "$root"
mkdir -p "$root"
tar -C "$root" -xf "$cache/$name.tar"
