#!/bin/sh
# Installs what building and testing Dravel needs from Debian's packages: as root it installs what is
# missing; otherwise it prints the apt-get line to run and stops. With "cross": what the cross builds need; with
# "windows": what the Windows build needs (mingw-w64 with posix threads, Wine to run its tests, zip and unzip
# for its package).
set -eu
# libclang-rt-14-dev: libFuzzer and its FuzzedDataProvider.h, which clang only recommends. debootstrap, rpm,
# rpmlint, debugedit and elfutils: the packages made, checked and installed where an operator would install them;
# git, for the time of the last commit that they carry. ccache: the builds against the second host, and the cross
# builds' trees, compile once what they share.
packages="cmake make g++ clang libclang-rt-14-dev clang-tidy cppcheck binutils openjdk-17-jdk-headless junit5 googletest
libgtest-dev libbenchmark-dev libh2-java gnuplot-nox abigail-tools lintian file dpkg-dev debootstrap rpm rpmlint
debugedit elfutils git ccache"
# diffoscope-minimal, which shows where two builds differ, without what it recommends: the comparators of
# hundreds of other formats (ffmpeg, ImageMagick...), most of a new machine's install, none of them for packages.
bare="diffoscope-minimal"
if [ "${1:-}" = cross ]; then
    # The cross compiler of each target that has a toolchain file.
    for toolchain in "$(dirname "$0")"/../cmake/toolchains/*.cmake; do
        triple=$(sed -n 's/^set(dravel_triple \([^)]*\))$/\1/p' "$toolchain")
        [ -n "$triple" ] && packages="$packages g++-$triple"
    done
    # cpio: the RPM packages of a target unpacked, for their architecture's check.
    packages="$packages qemu-user cpio"
elif [ "${1:-}" = windows ]; then
    packages="$packages g++-mingw-w64-x86-64-posix wine64 zip unzip"
fi
# missing PACKAGE...: those not installed, each after a space.
missing() {
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || printf ' %s' "$package"
    done
}
# shellcheck disable=SC2086
missing=$(missing $packages) bare_missing=$(missing $bare)
[ -z "$missing$bare_missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "Dravel needs these Debian packages; run as root:" >&2
    echo "  apt-get update" >&2
    [ -z "$missing" ] || echo "  apt-get install -y$missing" >&2
    [ -z "$bare_missing" ] || echo "  apt-get install -y --no-install-recommends$bare_missing" >&2
    exit 1
fi
# A new machine's first upgrades may hold apt's and dpkg's locks: apt-get waits up to ten minutes for them
# before it gives up (quietly: hence the line below).
echo "installing:$missing$bare_missing (waiting up to ten minutes for any other apt or dpkg to finish first)"
wait_for_lock="-o DPkg::Lock::Timeout=600"
# shellcheck disable=SC2086
apt-get $wait_for_lock update -qq
# shellcheck disable=SC2086
[ -z "$missing" ] || DEBIAN_FRONTEND=noninteractive apt-get $wait_for_lock install -y -qq $missing
# shellcheck disable=SC2086
[ -z "$bare_missing" ] || DEBIAN_FRONTEND=noninteractive apt-get $wait_for_lock install -y -qq --no-install-recommends $bare_missing
