#!/bin/sh
# Runs the benchmarks against a release build and writes RESULTS.md and its chart list-size.png into the
# output folder (by default the build's bench/). The record kept in the tree is bench/ itself: name it to
# update the record.
# tools/run-bench.sh BUILD_DIR [OUTPUT_DIR]
set -eu
build=$1
output=${2:-$build/bench}
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$output"
"$top/tools/run-java.sh" "$build" "$build/bench/dravel-bench.jar" -Xms1g -Xmx1g \
    com.corvane.broker.bench.Bench "$output/RESULTS.md" "$build/bench/list-size.dat"
gnuplot -e "data='$build/bench/list-size.dat'; output='$output/list-size.png'" "$top/bench/plot.gp"
echo "wrote $output/RESULTS.md and $output/list-size.png"
