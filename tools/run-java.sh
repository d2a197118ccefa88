#!/bin/sh
# Runs a Java program of a build on the build's JDK, with its libraries and the bridge's and stand-in's jars:
# tools/run-java.sh BUILD_DIR EXTRA_CLASSPATH [JVM_OPTIONS...] MAIN_CLASS [ARGUMENTS...]
set -eu
build=$1 extra=$2
shift 2
jdk=$(sed -n 's/^DRAVEL_JDK:PATH=//p' "$build/CMakeCache.txt")
exec "$jdk/bin/java" -Djava.library.path="$build/lib" \
    -cp "$build/java/dravel.jar:$build/standin/standin.jar:$extra" "$@"
