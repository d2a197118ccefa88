#!/bin/sh
# Builds Dravel for 64-bit Windows with Debian's mingw-w64 and runs its tests under Wine, headless: GoogleTest
# built here from Debian's sources with the cross compiler, then the bridge, the stand-in, the C++ tests, the
# PE checks, the package consumer and the loader that calls Dravel.dll as a JVM would (on the build's DLLs and
# on the .zip's, unpacked), through ctest. What needs Linux (the JVM tests, the host check, the ABI baseline, the
# Linux packages) is skipped by name. Then the .zip is built again from a clone in folders of other lengths,
# later, under another time zone, locale and umask and, as root, as the user nobody, and compared byte for byte,
# and its entries and their stripping are checked. The Wine prefix, WORK_DIR/wine, is made first, so that
# listing the tests does not time out; Wine's server is stopped at the end. Ends with one summary line.
# Usage: tools/test-windows.sh [WORK_DIR]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$top/build/windows-test}
mkdir -p "$work"
work=$(cd "$work" && pwd)
"$top/tools/install-deps.sh" windows

build=$work/build
googletest=$work/googletest
report=$work/junit.xml
log=$work/windows.log
: >"$log"
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT

fail() {
    tail -n 30 "$log"
    echo "windows: FAILED: $1 (see $log)"
    exit 1
}

echo "windows: GoogleTest for the target"
{
    cmake -S /usr/src/googletest -B "$work/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchains/windows.cmake" \
        -DCMAKE_INSTALL_PREFIX="$googletest" -DBUILD_GMOCK=OFF -DCMAKE_BUILD_TYPE=Release &&
        cmake --build "$work/googletest-build" --parallel && cmake --install "$work/googletest-build"
} >>"$log" 2>&1 || fail "GoogleTest"
echo "windows: Wine prefix"
/usr/lib/wine/wine64 wineboot --init >>"$log" 2>&1 || fail "wineboot"
echo "windows: build and tests"
rm -f "$report"
{
    cmake --preset windows -B "$build" -DCMAKE_PREFIX_PATH="$googletest" && cmake --build "$build" --parallel
} >>"$log" 2>&1 || fail "build"
status=0
ctest --test-dir "$build" --output-on-failure -j4 --output-junit "$report" >>"$log" 2>&1 || status=$?
[ -f "$report" ] || fail "ctest wrote no report"

# count ATTRIBUTE: a count of the test suite in ctest's JUnit report.
count() {
    grep -o "$1=\"[0-9]*\"" "$report" | head -n 1 | tr -dc 0-9
}

# The package, made twice: the second time from a clone of the tree's state (its commit, with the tracked files'
# uncommitted changes) in folders of other lengths, later, under another time zone, locale and umask and, as
# root, as another user (nobody). The clone lies outside the work folder, which another user may not be able
# to enter; the work folder's link "again" names it, for the next run to remove. Then what the package holds,
# as an operator unpacks it.
if [ "$status" -eq 0 ]; then
    [ -L "$work/again" ] && rm -rf "$(readlink "$work/again")"
    rm -rf "$work/again"
    again=$(mktemp -d /tmp/dravel-windows.XXXXXX)
    ln -s "$again" "$work/again"
    clone=$again/source
    second=$clone/b
    [ ${#second} -ne ${#build} ] || second=$clone/bb
    head=$(git -C "$top" rev-parse HEAD)
    git clone -q --no-hardlinks --no-checkout "$top" "$clone"
    git -C "$clone" checkout -q "$head"
    git -C "$top" diff --binary HEAD >"$again/changes"
    [ ! -s "$again/changes" ] || git -C "$clone" apply "$again/changes"
    mkdir "$again/home"
    set --
    user="as the same user (not root: no other user to build it as)"
    if [ "$(id -u)" -eq 0 ]; then
        chown -R nobody:nogroup "$again"
        set -- setpriv --reuid=nobody --regid=nogroup --clear-groups
        user="as the user nobody"
    fi
    echo "windows: package, twice: in $build, then in $second $user"
    # shellcheck disable=SC2016
    {
        cmake --build "$build" --target package &&
            (umask 077 && cd "$clone" && export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 HOME="$again/home" &&
                "$@" sh -c 'cmake --preset windows -B "$0" -DDRAVEL_TESTS=OFF && cmake --build "$0" --parallel --target package' "$second")
    } >>"$log" 2>&1 || fail "package"
    zip=$(ls "$build"/packages/*.zip)
    name=$(basename "$zip")
    cmp "$zip" "$second/packages/$name" >>"$log" 2>&1 ||
        fail "$name differs when built again (diffoscope $zip $second/packages/$name)"
    cmp "$build/packages/SHA256SUMS" "$second/packages/SHA256SUMS" >>"$log" 2>&1 || fail "SHA256SUMS differ"
    (cd "$build/packages" && sha256sum --check --strict SHA256SUMS) >>"$log" 2>&1 || fail "SHA256SUMS does not match"
    # A stand-in build's: the bridge and the stand-in, nothing else.
    expected="LICENSE bin/ bin/Dravel.dll bin/TovHost.dll"
    entries=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
    [ "$entries" = "$expected " ] || fail "$name holds: $entries; expected: $expected"
    # The package's loader test (windows-loader-package) unpacked it.
    for dll in "$build"/tests/windows/unpacked/bin/*; do
        ! x86_64-w64-mingw32-objdump -h "$dll" | grep -q '\.debug_' || fail "$(basename "$dll") is not stripped"
    done
    echo "windows: $name: the same when built again; holds $entries(stripped)"
fi
tests=$(count tests)
failures=$(count failures)
skipped=$(count skipped)
if [ "$status" -ne 0 ]; then
    grep -E 'Failed|Error|error:' "$log" | tail -n 20
fi
# The skipped tests, by the reason each printed.
awk '/<testcase name="/ { sub(/.*<testcase name="/, ""); sub(/".*/, ""); name = $0 }
     /<system-out>skipped: / { sub(/.*<system-out>skipped: /, ""); skipped[$0] = skipped[$0] " " name }
     END { for (reason in skipped) print "windows: skipped" skipped[reason] ": " reason }' "$report" | sort
echo "windows: $((tests - failures - skipped)) passed, $failures failed, $skipped skipped"
exit $status
