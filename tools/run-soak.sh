#!/bin/sh
# Runs the soak program against a build: tools/run-soak.sh BUILD_DIR [CALLS [LIMIT_MIB]]
set -eu
build=$1
shift
jdk=$(sed -n 's/^DRAVEL_JDK:PATH=//p' "$build/CMakeCache.txt")
# A heap of fixed size, touched at start, so that resident memory shows native growth, not the heap's.
exec "$jdk/bin/java" -Xms512m -Xmx512m -XX:+AlwaysPreTouch -Djava.library.path="$build/lib" \
    -cp "$build/java/dravel.jar:$build/standin/standin.jar:$build/java/dravel-soak.jar" \
    com.corvane.broker.soak.Soak "$@"
