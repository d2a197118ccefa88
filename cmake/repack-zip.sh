#!/bin/sh
# Packs each .zip given again with Info-ZIP's zip: CPack 3.25 records in every entry an extra field with the
# UID and GID of the files it staged, the user who ran the build. Here the entries carry no extra field (-X):
# no owner, so that whoever unpacks them owns the files, as with any .zip made on Windows. They are sorted by
# name, dated SOURCE_DATE_EPOCH in UTC (a zip entry's time is a local date and time), with modes 0755 and 0644.
# Usage: repack-zip.sh ZIP...
set -eu
export TZ=UTC
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for archive; do
    rm -rf "$work/tree" "$work/again.zip"
    mkdir "$work/tree"
    unzip -q -d "$work/tree" "$archive"
    chmod -R go=u-w "$work/tree"
    find "$work/tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    (cd "$work/tree" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | zip -X -9 -q -@ "$work/again.zip")
    cat "$work/again.zip" >"$archive"
done
