#!/bin/sh
# Packs each .tar.gz given again with GNU tar: CPack 3.25 writes its archive's entries with the owner of the
# files it staged, the user who ran the build. Here every entry is owned by root/root, sorted by name, dated
# SOURCE_DATE_EPOCH, with modes 0755 and 0644, below the one folder named as the archive, and gzip
# records no name or time.
# Usage: repack-tgz.sh TGZ...
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tgz; do
    rm -rf "$work/tree"
    mkdir "$work/tree"
    tar -C "$work/tree" --preserve-permissions -xzf "$tgz"
    # The top folder has no entry of CPack's: extracting made it with the umask's mode.
    chmod -R go=u-w "$work/tree"
    tar -C "$work/tree" --sort=name --owner=root:0 --group=root:0 --mtime="@$SOURCE_DATE_EPOCH" --format=gnu \
        -cf - "$(basename "$tgz" .tar.gz)" | gzip -9n >"$tgz"
done
