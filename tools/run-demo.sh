#!/bin/sh
# Runs the demo against a build: tools/run-demo.sh BUILD_DIR
set -eu
build=$1
h2=$(sed -n 's/^DRAVEL_H2_JAR:FILEPATH=//p' "$build/CMakeCache.txt")
exec "$(dirname "$0")/run-java.sh" "$build" "$build/java/dravel-demo.jar:$h2" com.corvane.broker.demo.Demo
