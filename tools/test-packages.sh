#!/bin/sh
# Checks the packages that a package build made (make package): lintian finds no error in the .deb files;
# the installed library is stripped and its debug information is in the dbgsym package under its build-id;
# and a host module built outside the repository against the packages' contents links and runs.
# Usage: tools/test-packages.sh PACKAGE_BUILD_DIR
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
packages=$build/packages
work=$build/package-test
rm -rf "$work"
mkdir -p "$work/root"

say() { echo "packages: $*"; }
fail() { say "FAILED: $*"; exit 1; }

ls "$packages"/libdravel1_*.deb "$packages"/libdravel-dev_*.deb "$packages"/libdravel1-dbgsym_*.ddeb \
    "$packages"/dravel-*.tar.gz >/dev/null
lintian --fail-on error "$packages"/*.deb || fail "lintian reports errors"
say "lintian: no errors in $(cd "$packages" && echo *.deb)"

for package in "$packages"/*.deb "$packages"/*.ddeb; do
    dpkg-deb -x "$package" "$work/root"
done
library=$(find "$work/root/usr/lib" -name 'libDravel.so.1.*' -type f)
file -L "$library" | grep -q ', stripped' || fail "$library is not stripped"
id=$(readelf -n "$library" | sed -n 's/.*Build ID: *//p')
debug=$work/root/usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug
[ -f "$debug" ] || fail "no debug information for build-id $id in the dbgsym package"
say "$(basename "$library") is stripped; its debug information is $(echo "$debug" | sed "s|$work/root||")"

cmake -S "$top/tests/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/root/usr" >/dev/null
cmake --build "$work/consumer" >/dev/null
"$work/consumer/consumer" || fail "the module built against the packages failed"
say "a module built against the packages' contents links and runs"
