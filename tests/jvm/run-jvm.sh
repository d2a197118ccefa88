#!/bin/sh
# Runs a Java program (by default the JUnit console launcher) in a JVM that checks every JNI call.
# Usage: run-jvm.sh JAVA_HOME LIBRARY_DIR CLASSPATH MAIN_CLASS_AND_ARGUMENTS...
# Exits 77, which CTest counts as skipped, when that JDK is not installed.
set -eu
jdk=$1 libdir=$2 classpath=$3
shift 3
if [ ! -x "$jdk/bin/java" ]; then
    echo "skipped: no JDK at $jdk"
    exit 77
fi
# --enable-native-access is needed from JDK 22 on and accepted silently by JDK 17. The JVM of another
# architecture runs through the command in DRAVEL_JVM_EMULATOR (split at spaces).
# Its exit status is printed last, after all the JVM wrote, so that a test matching the output can also ask
# for a clean exit: a line the host forges comes before it.
status=0
# shellcheck disable=SC2086
${DRAVEL_JVM_PRELOAD:+env LD_PRELOAD="$DRAVEL_JVM_PRELOAD"} ${DRAVEL_JVM_EMULATOR:-} "$jdk/bin/java" -Xcheck:jni \
    --enable-native-access=ALL-UNNAMED -Djava.library.path="$libdir" -cp "$classpath" "$@" || status=$?
echo "exit $status"
exit "$status"
