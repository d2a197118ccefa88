#!/bin/sh
# The steps of the second host's suite (CMakeLists.txt beside this file) that are more than one command:
#   steps.sh build BUILD TARGET SOURCE [CMAKE_OPTIONS...]  configures SOURCE afresh in BUILD, builds TARGET
#   steps.sh deployed BUILD HOST_LIB  a deployment build's tests pass, the host check among them, none of the
#     words in DRAVEL_SECRETS in their log, and what protects a deployment: libDravel.so and its probes bound at
#     load (BIND_NOW), their RUNPATH $ORIGIN first, then HOST_LIB
#   steps.sh refuses BUILD EXPECTED [CMAKE_OPTIONS...]  configuring the bridge in BUILD fails, saying EXPECTED
#   steps.sh configures BUILD says|silent TEXT [CMAKE_OPTIONS...]  configuring the bridge in BUILD succeeds, and
#     its output says TEXT, or does not
#   steps.sh stale BUILD HOST_LIB [CHECK_ARGUMENTS...]  with a copy of BUILD's libDravel.so in HOST_LIB, the
#     host check passes and its JVM loads the build's own
#   steps.sh jdk BUILD TOOL [ARGUMENTS...]  runs TOOL of the JDK that BUILD was configured with
#   steps.sh packaged BUILD  the packages in BUILD/packages hold nothing of the host, and are no stand-in's
#   steps.sh unreached BUILD HOST_LIB  a build whose run path does not reach the host's libraries in HOST_LIB:
#     its tests pass, the host check skipped, saying so
set -eu
top=$(cd "$(dirname "$0")/../../.." && pwd)
step=$1 build=$2
shift 2
fail() { echo "FAILED: $*"; exit 1; }
case $step in
build)
    target=$1 source=$2
    shift 2
    rm -rf "$build"
    cmake -S "$source" -B "$build" "$@"
    cmake --build "$build" --target "$target"
    ;;
deployed)
    status=0
    ctest --test-dir "$build" --output-on-failure >"$build/suite-ctest.log" 2>&1 || status=$?
    cat "$build/suite-ctest.log"
    [ "$status" -eq 0 ] || fail "the build's tests"
    grep -q "host-check .*Passed" "$build/suite-ctest.log" || fail "the host check did not run"
    for secret in ${DRAVEL_SECRETS:-}; do
        ! grep -qF -- "$secret" "$build/Testing/Temporary/LastTest.log" || fail "the tests' output shows \"$secret\""
    done
    for library in libDravel.so libdravel-host-probes.so; do
        dynamic=$(readelf -d "$build/lib/$library")
        echo "$dynamic" | grep -q 'FLAGS.*BIND_NOW\|FLAGS_1.* NOW' || fail "$library is not linked with -z now"
        echo "$dynamic" | grep 'RUNPATH' | grep -q "\[\$ORIGIN[:/][^]]*$1\]" \
            || fail "$library's RUNPATH is not \$ORIGIN first, then $1: $(echo "$dynamic" | grep RUNPATH)"
    done
    echo "the tests, the host check among them, passed; BIND_NOW, and RUNPATH \$ORIGIN first, then $1"
    ;;
refuses)
    expected=$1
    shift
    rm -rf "$build"
    mkdir -p "$(dirname "$build")"
    if cmake -S "$top" -B "$build" "$@" >"$build.log" 2>&1; then
        cat "$build.log"
        fail "configured"
    fi
    grep -q -- "$expected" "$build.log" || { cat "$build.log"; fail "configure failed without saying \"$expected\""; }
    echo "configure fails, saying \"$expected\""
    ;;
configures)
    said=$1 expected=$2
    shift 2
    rm -rf "$build"
    mkdir -p "$(dirname "$build")"
    cmake -S "$top" -B "$build" "$@" >"$build.log" 2>&1 || { cat "$build.log"; fail "configure failed"; }
    # CMake wraps a warning's lines.
    if tr '\n' ' ' <"$build.log" | tr -s ' ' | grep -qF -- "$expected"; then found=says; else found=silent; fi
    [ "$found" = "$said" ] || { cat "$build.log"; fail "configure $found \"$expected\""; }
    echo "configure $found \"$expected\""
    ;;
stale)
    host_lib=$1
    shift
    built=$(readlink -f "$build/lib/libDravel.so")
    cp "$built" "$host_lib/libDravel.so.1"
    ln -sf libDravel.so.1 "$host_lib/libDravel.so"
    status=0
    "$build/bin/dravel-host-check" "$@" >"$build/stale.log" 2>&1 || status=$?
    rm "$host_lib/libDravel.so.1" "$host_lib/libDravel.so"
    cat "$build/stale.log"
    [ "$status" -eq 0 ] || fail "the host check failed"
    grep -q "ok   libDravel.so loads .*: loaded $built " "$build/stale.log" || fail "the JVM did not load the build's own libDravel.so"
    ;;
jdk)
    tool=$1
    shift
    exec "$(sed -n 's/^DRAVEL_JDK:PATH=//p' "$build/CMakeCache.txt")/bin/$tool" "$@"
    ;;
packaged)
    for package in "$build"/packages/*.deb; do
        ! dpkg-deb -c "$package" | grep -q 'libTov' || fail "$(basename "$package") holds a host library"
        case $(dpkg-deb -f "$package" Version) in *standin*) fail "$(basename "$package") is marked as a stand-in build" ;; esac
    done
    echo "the packages hold nothing of the host: $(cd "$build/packages" && echo *.deb)"
    ;;
unreached)
    status=0
    ctest --test-dir "$build" -V >"$build/suite-ctest.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { grep -E 'Test +#|Failed|Not Run' "$build/suite-ctest.log"; fail "the build's tests"; }
    grep -Eq 'Test +#[0-9]+: host-check \.+ *\*\*\*Skipped' "$build/suite-ctest.log" || fail "the host check was not skipped"
    reason="skipped: the host's libraries in $1 are in no folder of DRAVEL_HOST_RUNPATH"
    grep -qF "$reason" "$build/suite-ctest.log" || fail "no test says \"$reason\""
    grep -E 'Test +#.*Skipped' "$build/suite-ctest.log"
    echo "the tests passed; those that load the host were skipped: $reason ..."
    ;;
*) fail "no step $step" ;;
esac
