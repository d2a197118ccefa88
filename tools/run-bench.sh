#!/bin/sh
# Runs the benchmarks against a release build and writes bench/RESULTS.md and its chart:
# tools/run-bench.sh BUILD_DIR
set -eu
build=$1
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/run-java.sh" "$build" "$build/bench/dravel-bench.jar" -Xms1g -Xmx1g \
    com.corvane.broker.bench.Bench "$top/bench/RESULTS.md" "$build/bench/list-size.dat"
gnuplot -e "data='$build/bench/list-size.dat'; output='$top/bench/list-size.png'" "$top/bench/plot.gp"
echo "wrote bench/RESULTS.md and bench/list-size.png"
