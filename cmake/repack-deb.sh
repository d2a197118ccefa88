#!/bin/sh
# Packs each .deb or .ddeb given again with dpkg-deb, as Debian's own tools make a package: CPack 3.25 writes
# its archive members and a -dbgsym package's files with the modes of the umask it ran under, and into a
# -dbgsym package's md5sums the paths of its staging folder. Here every mode is 0755 or 0644, the md5sums
# name the paths inside the package, the owner is root and the times are SOURCE_DATE_EPOCH. A cross build's
# (--cross ARCH given, arm64 say) depends on the target's own packages: libc6, not libc6:arm64 or the cross
# compiler's libc6-arm64-cross.
# Usage: repack-deb.sh [--cross ARCH] DEB...
set -eu
cross=""
if [ "$1" = --cross ]; then
    cross=$2
    shift 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for deb; do
    rm -rf "$work/tree"
    dpkg-deb --raw-extract "$deb" "$work/tree"
    # A -dbgsym package's documentation is its package's, as debhelper links it: the copyright and changelog
    # that lintian asks for, of the exact version it depends on.
    case $deb in *.ddeb)
        package=$(sed -n 's/^Package: //p' "$work/tree/DEBIAN/control")
        mkdir -p "$work/tree/usr/share/doc"
        ln -s "${package%-dbgsym}" "$work/tree/usr/share/doc/$package"
    esac
    (cd "$work/tree" && find . -path ./DEBIAN -prune -o -type f -print0 | sed -z 's|^\./||' | LC_ALL=C sort -z |
        xargs -0 -r md5sum) >"$work/tree/DEBIAN/md5sums"
    if [ -n "$cross" ]; then
        sed -i "/^Depends:/{s/:$cross\b//g; s/-$cross-cross\b//g}" "$work/tree/DEBIAN/control"
    fi
    chmod -R go=u-w "$work/tree"
    dpkg-deb --root-owner-group -Zgzip --build "$work/tree" "$deb" >/dev/null
done
