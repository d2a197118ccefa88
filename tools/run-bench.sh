#!/bin/sh
# Runs the benchmarks against a release build and writes bench/RESULTS.md and its chart:
# tools/run-bench.sh BUILD_DIR
set -eu
build=$1
top=$(cd "$(dirname "$0")/.." && pwd)
jdk=$(sed -n 's/^DRAVEL_JDK:PATH=//p' "$build/CMakeCache.txt")
"$jdk/bin/java" -Xms1g -Xmx1g -Djava.library.path="$build/lib" \
    -cp "$build/java/dravel.jar:$build/standin/standin.jar:$build/bench/dravel-bench.jar" \
    com.corvane.broker.bench.Bench "$top/bench/RESULTS.md" "$build/bench/list-size.dat"
gnuplot -e "data='$build/bench/list-size.dat'; output='$top/bench/list-size.png'" "$top/bench/plot.gp"
echo "wrote bench/RESULTS.md and bench/list-size.png"
