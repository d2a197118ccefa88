#!/bin/sh
# Builds the bridge against the second host in the tree (tests/otherhost), as an operator would against the
# broker's own host, and runs the checks of a deployment build: the ctest suite of tests/otherhost/suite, in
# which each host variant and bridge build is a fixture and each case a test (ctest -R CASE runs one alone,
# with just the builds it needs). A few builds run at once, sharing CMAKE_BUILD_PARALLEL_LEVEL's processors.
# Usage: tools/test-other-host.sh [WORK_DIR [CTEST_OPTIONS...]]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$top/build/other-host}
[ $# -eq 0 ] || shift
jobs=4
processors=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
CMAKE_BUILD_PARALLEL_LEVEL=$(( processors > jobs ? processors / jobs : 1 ))
export CMAKE_BUILD_PARALLEL_LEVEL
rm -rf "$work"
# The hostile cases run as many at once as there are processors, as many as the suite's jobs at most: each is a
# JVM that the cases' own time limits bound.
cmake -S "$top/tests/otherhost/suite" -B "$work" -DDRAVEL_CASES_AT_ONCE=$((processors < jobs ? processors : jobs)) >/dev/null
ctest --test-dir "$work" -j "$jobs" --output-on-failure "$@"
