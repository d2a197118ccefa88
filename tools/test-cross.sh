#!/bin/sh
# Builds Dravel for the targets of tests/cross/targets.tsv with Debian's
# cross compilers and runs each target's tests under qemu-user: the C++ tests (GoogleTest built here from
# Debian's sources with the cross compiler), the export list, the hardening check and the package consumer on
# all, and the JVM tests, the host check and the demo on Debian's OpenJDK 17 JRE of the targets that have one.
# Then it builds each target's .deb and RPM packages and checks that they say the architecture of the ELF
# machine they hold. The steps and checks are the CTest tests of tests/cross (labelled with their target), in
# WORK_DIR/suite; WORK_DIR/<target>/build is the target's build tree. Ends with a line per target and the
# totals, from ctest's JUnit reports of the targets' tests.
# Usage: tools/test-cross.sh [WORK_DIR]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$top/build/cross}
mkdir -p "$work"
work=$(cd "$work" && pwd)
"$top/tools/install-deps.sh" cross

cmake -S "$top/tests/cross" -B "$work/suite" -DDRAVEL_CROSS_WORK="$work" >"$work/suite.log" 2>&1 \
    || { cat "$work/suite.log"; echo "cross: FAILED: the steps could not be configured"; exit 1; }
# The reports and compiler cache of an earlier run are not this run's.
rm -rf "$work"/*/junit.xml "$work/ccache"
status=0
ctest --test-dir "$work/suite" --output-on-failure || status=$?
cmake -DWORK="$work" -P "$top/tests/cross/Report.cmake"
exit $status
