#!/bin/sh
# Runs make demo and make test from a clone of this repository inside a clean Debian 12 root that holds only
# what a new machine of this project has (the list below), with no locale set: whatever else the build needs,
# the project's own files must install. Exits 77 (skipped) when Debian's archive can't be reached.
# Usage: tools/test-fresh-machine.sh WORK_DIR
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
work=$1
mkdir -p "$work"
root=$(cd "$work" && pwd)/root
new_machine="g++ cmake make git googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy cppcheck
gdb valgrind openjdk-17-jdk-headless"
# shellcheck disable=SC2086
"$top/tools/debian-root.sh" "$root" $new_machine
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q "$top" "$root/src/dravel"
echo "fresh machine: make demo and make test in a clean root, no locale set"
"$top/tools/in-root.sh" "$root" sh -c 'cd /src/dravel && make demo && make test'
echo "fresh machine: make demo and make test passed"
