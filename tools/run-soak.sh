#!/bin/sh
# Runs the soak program against a build: tools/run-soak.sh BUILD_DIR [CALLS [LIMIT_MIB]]
set -eu
build=$1
shift
# A heap of fixed size, touched at start, so that resident memory shows native growth, not the heap's.
exec "$(dirname "$0")/run-java.sh" "$build" "$build/java/dravel-soak.jar" \
    -Xms512m -Xmx512m -XX:+AlwaysPreTouch com.corvane.broker.soak.Soak "$@"
