#!/bin/sh
# Runs a command in a root made by tools/debian-root.sh, with /proc mounted for it alone (the JVM reads it):
# tools/in-root.sh ROOT COMMAND [ARGUMENTS...]
set -eu
root=$1
shift
exec unshare --mount --fork sh -c 'mount -t proc proc "$0/proc" && exec chroot "$0" "$@"' "$root" \
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"
