#!/bin/sh
# Runs the demo against a build: tools/run-demo.sh BUILD_DIR
set -eu
build=$1
jdk=$(sed -n 's/^DRAVEL_JDK:PATH=//p' "$build/CMakeCache.txt")
h2=$(sed -n 's/^DRAVEL_H2_JAR:FILEPATH=//p' "$build/CMakeCache.txt")
exec "$jdk/bin/java" -Djava.library.path="$build/lib" \
    -cp "$build/java/dravel.jar:$build/standin/standin.jar:$build/java/dravel-demo.jar:$h2" \
    com.corvane.broker.demo.Demo
