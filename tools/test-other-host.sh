#!/bin/sh
# Builds the bridge against the second host in the tree (tests/otherhost), as an operator would against the
# broker's own host, with only the documented options, and runs the checks of a deployment build:
#   a sound host (also under AddressSanitizer), and one of libstdc++'s old ABI with DRAVEL_HOST_CXX11_ABI=OFF,
#   pass; a host that lacks an operation fails at load, naming it; an old-ABI host with the default bridge
#   fails at configure, saying what to set; headers of one layout with libraries of another fail the check.
# Usage: tools/test-other-host.sh [WORK_DIR]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$top/build/other-host}
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

# The second host's data, which it is built from too.
otherhost_data=$top/tests/otherhost/data.tsv
# shellcheck source=../tests/otherhost/data.sh
. "$top/tests/otherhost/data.sh"
# What the host check asks: every resource held, the defaults by the marker and by an identity not held, every
# list, and one that is not there.
resource_keys=$(data_first resource 2 4)
default_database=$(data_first default 2 2)
resources="$(data_fields resource 2 4);x;$default_database;default_User@default_Server;${resource_keys%% *};$default_database;nobody"
named="$(data_fields named 2 4);$(data_fields numbered 2 4);no;such;list"
# The list with the most values, and their number: what the checks that need one list ask for.
read -r key1 key2 key3 list_values <<EOT
$(data_longest_list)
EOT
list_keys="$key1 $key2 $key3"

# The second host's passwords and a thrown message's text: never in any output.
secrets="$(data_fields resource 6 6 | tr ';' ' ') $(data_fields default 4 4 | tr ';' ' ') lookup.failed"

say() { echo "other host: $*"; }

# no_secret NAME LOG: the log shows no password of the host.
no_secret() {
    for secret in $secrets; do
        grep -q -- "$secret" "$2" && { cat "$2"; fail "$1: the output shows \"$secret\""; }
    done
    return 0
}
fail() { say "FAILED: $*"; exit 1; }

# host NAME [OPTIONS...]: builds and installs the other host into $work/NAME (include/, lib/).
host() {
    name=$1
    shift
    cmake -S "$top/tests/otherhost" -B "$work/$name-build" -DCMAKE_INSTALL_PREFIX="$work/$name" "$@" >/dev/null
    cmake --build "$work/$name-build" --parallel >/dev/null
    cmake --install "$work/$name-build" >/dev/null
}

# configure NAME HEADERS LIBRARIES [OPTIONS...]: configures the bridge against the other host's headers of
# one install and libraries of another (the same install for a sound host), as the README says.
configure() {
    name=$1 headers=$work/$2 libraries=$work/$3
    shift 3
    cmake -S "$top" -B "$work/$name" -DDRAVEL_WERROR=ON -DDRAVEL_HOST_INCLUDE_DIR="$headers/include" \
        -DDRAVEL_HOST_LIBRARIES="TovText;$libraries/lib/libTovServices.so.5" -DDRAVEL_HOST_RUNPATH="$libraries/lib" \
        -DDRAVEL_HOST_CHECK_RESOURCES="$resources" -DDRAVEL_HOST_CHECK_NAMED="$named" -DDRAVEL_HOST_CHECK_ALLOW_DEFAULT=ON \
        -DDRAVEL_HOST_CHECK_ALLOW_EMPTY=ON "$@"
}

# deploy NAME HOST [OPTIONS...]: configures, builds and runs the deployment build's tests.
deploy() {
    name=$1 installed=$2
    shift 2
    configure "$name" "$installed" "$installed" -DDRAVEL_HOST_JVM_TESTS="$top/tests/otherhost/java" "$@" \
        >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; fail "$name: configure"; }
    cmake --build "$work/$name" --parallel >>"$work/$name.log" 2>&1 || { cat "$work/$name.log"; fail "$name: build"; }
    ctest --test-dir "$work/$name" --output-on-failure >>"$work/$name.log" 2>&1 || { cat "$work/$name.log"; fail "$name: ctest"; }
    grep -q "host-check .*Passed" "$work/$name.log" || fail "$name: the host check did not run"
    no_secret "$name" "$work/$name/Testing/Temporary/LastTest.log"
    # What protects a deployment, in every deployment build: every symbol bound at load, and the build's own
    # folder searched before the host's.
    for library in libDravel.so libdravel-host-probes.so; do
        dynamic=$(readelf -d "$work/$name/lib/$library")
        echo "$dynamic" | grep -q 'FLAGS.*BIND_NOW\|FLAGS_1.* NOW' || fail "$name: $library is not linked with -z now"
        echo "$dynamic" | grep 'RUNPATH' | grep -q "\[\$ORIGIN[:/][^]]*$work/$installed/lib\]" \
            || fail "$name: $library's RUNPATH is not \$ORIGIN first, then the host's folder: $(echo "$dynamic" | grep RUNPATH)"
    done
    say "$name: the export list, the host check and the JVM tests passed"
}

host new
host old -DOTHERHOST_CXX11_ABI=OFF
host padded -DOTHERHOST_PADDED=ON
host lacking -DOTHERHOST_WITHOUT_THREAD_MANAGER=ON

deploy sound new
say "sound: BIND_NOW, and RUNPATH \$ORIGIN first, then DRAVEL_HOST_RUNPATH"

# A stale copy of the bridge in the host's folder is not the one the JVM loads.
built=$(readlink -f "$work/sound/lib/libDravel.so")
cp "$built" "$work/new/lib/libDravel.so.1"
ln -sf libDravel.so.1 "$work/new/lib/libDravel.so"
# shellcheck disable=SC2086
"$work/sound/bin/dravel-host-check" --named $list_keys >"$work/stale.log" 2>&1 || { cat "$work/stale.log"; fail "stale: the host check failed"; }
rm "$work/new/lib/libDravel.so.1" "$work/new/lib/libDravel.so"
grep -q "ok   libDravel.so loads .*: loaded $built " "$work/stale.log" \
    || { cat "$work/stale.log"; fail "stale: the JVM did not load the build's own libDravel.so"; }
say "stale: with a copy of the bridge in the host's folder, the JVM loads the build's own"

jdk=$(sed -n 's/^DRAVEL_JDK:PATH=//p' "$work/sound/CMakeCache.txt")
loaded=$(LD_LIBRARY_PATH="$work/lacking/lib" "$jdk/bin/java" -Djava.library.path="$work/sound/lib" \
    -cp "$work/sound/java/dravel.jar" "$top/tests/otherhost/load/LoadDravel.java")
case $loaded in
    *UnsatisfiedLinkError*TovThreadManager*threadContext*) say "lacking: System.loadLibrary fails naming the missing symbol" ;;
    *) fail "lacking: expected an UnsatisfiedLinkError naming TovThreadManager::threadContext, got: $loaded" ;;
esac

deploy sound-asan new -DDRAVEL_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug
deploy old-abi old -DDRAVEL_HOST_CXX11_ABI=OFF

if configure old-abi-default old old >"$work/old-abi-default.log" 2>&1; then
    fail "old-abi-default: configured against an old-ABI host with the default ABI"
fi
grep -q "DDRAVEL_HOST_CXX11_ABI=OFF" "$work/old-abi-default.log" || { cat "$work/old-abi-default.log"; fail "old-abi-default: no advice"; }
say "old-abi-default: configure fails and says to set DRAVEL_HOST_CXX11_ABI=OFF"

# A run path entry that the loader would take relative to the current folder, or that is no folder, is refused
# at configure time, in whichever variable that goes into RUNPATH it is given.
# refuses_runpath VARIABLE VALUE: configure fails with VARIABLE=VALUE, naming VARIABLE.
refuses_runpath() {
    if cmake -S "$top" -B "$work/bad-runpath" -DDRAVEL_TESTS=OFF -DDRAVEL_HOST_INCLUDE_DIR="$work/new/include" \
        -DDRAVEL_HOST_LIBRARIES="$work/new/lib/libTovText.so.2;$work/new/lib/libTovServices.so.5" \
        -DDRAVEL_HOST_RUNPATH="$work/new/lib" -D"$1=$2" >"$work/bad-runpath.log" 2>&1; then
        fail "bad-runpath: configured with $1=$2"
    fi
    grep -q "$1" "$work/bad-runpath.log" || { cat "$work/bad-runpath.log"; fail "bad-runpath: no reason given for $1=$2"; }
    rm -rf "$work/bad-runpath"
}
refuses_runpath DRAVEL_HOST_RUNPATH "$work/new/lib:"
refuses_runpath DRAVEL_HOST_RUNPATH lib
refuses_runpath DRAVEL_HOST_RUNPATH .
# shellcheck disable=SC2088 # a '~' that no shell expands, as inside -D...=
refuses_runpath DRAVEL_HOST_RUNPATH "~/lib"
refuses_runpath DRAVEL_HOST_RUNPATH "$work/new/lib
/usr/lib"
refuses_runpath CMAKE_INSTALL_RPATH "/usr/lib;."
say "bad-runpath: a trailing ':', a relative entry, '.', a leading '~' and a newline are refused at configure time, also in CMAKE_INSTALL_RPATH"

# fails_check NAME BUILD EXPECTED [ENV=VALUE...] -- [ARGUMENTS...]: the host check of BUILD fails as the broker
# would, as tests/hostcheck/judge.sh judges it: exit 1, EXPECTED (an extended regex) in its output, the summary
# last, no escape byte, no password of the host, no file left.
fails_check() {
    name=$1 built=$2 expected=$3
    shift 3
    DRAVEL_SECRETS="$secrets" sh "$top/tests/hostcheck/judge.sh" 1 "$expected" "$work/$built/bin/dravel-host-check" "$@" \
        >"$work/$name-check.log" 2>&1 || { cat "$work/$name-check.log"; fail "$name: the host check should fail: exit 1, \"$expected\""; }
    say "$name: the host check fails: $(tail -n 1 "$work/$name-check.log" | cut -c1-160)"
}

# build_against NAME HOST [OPTIONS...]: a deployment build (by default of the documented type) against a variant
# of the host, checks only.
build_against() {
    name=$1 variant=$2
    shift 2
    configure "$name" "$variant" "$variant" -DDRAVEL_TESTS=OFF "$@" >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; fail "$name: configure"; }
    cmake --build "$work/$name" --parallel >>"$work/$name.log" 2>&1 || { cat "$work/$name.log"; fail "$name: build"; }
}

checked="--resource $resource_keys --named $list_keys"
configure mismatch new padded >"$work/mismatch.log" 2>&1 || { cat "$work/mismatch.log"; fail "mismatch: configure"; }
cmake --build "$work/mismatch" --parallel >>"$work/mismatch.log" 2>&1 || { cat "$work/mismatch.log"; fail "mismatch: build"; }
# shellcheck disable=SC2086
fails_check mismatch mismatch "wrote past" -- $checked

# A list whose size lies, either way; lookups that throw; a host library shadowed by a stray LD_LIBRARY_PATH;
# a mistyped resource key, which the host answers with the database's defaults.
host lying-more -DOTHERHOST_LIST_SIZE_LIE=2
host lying-fewer -DOTHERHOST_LIST_SIZE_LIE=-1
host throwing -DOTHERHOST_THROWS=ON
host varying -DOTHERHOST_ANSWERS_VARY=ON
host overrun -DOTHERHOST_OVERRUN_BYTE=ON
for variant in lying-more lying-fewer throwing varying overrun; do
    build_against "$variant" "$variant"
done
# shellcheck disable=SC2086
fails_check lying-more lying-more "size\(\) says $((list_values + 2)), the list has $list_values nodes" -- $checked
# The list check counts the nodes itself, so it fails in every build type.
for type in Release Debug; do
    build_against "lying-more-$type" lying-more -DCMAKE_BUILD_TYPE=$type
    # shellcheck disable=SC2086
    fails_check "lying-more-$type" "lying-more-$type" "size\(\) says $((list_values + 2)), the list has $list_values nodes" -- $checked
done
# Every list is counted on its own line: a lying one after a sound one is named.
# shellcheck disable=SC2086
fails_check lying-after-sound lying-more "FAIL host list for \($(echo $list_keys | sed 's/ /, /g')\): size\(\) equals the nodes walked: size\(\) says" \
    -- --named JDBCProviders ORDERSDB connectionUrl --named $list_keys
# shellcheck disable=SC2086
fails_check lying-fewer lying-fewer "size\(\) says $((list_values - 1)), the list has $list_values nodes" -- $checked
# shellcheck disable=SC2086
fails_check throwing throwing "threw a C\+\+ exception" -- $checked
# A second answer that differs from the first in a unit, not in its length or number; one byte written past.
# Neither answer's user is shown when they differ: what came back as a user may be a password.
# shellcheck disable=SC2086
fails_check varying-credentials varying "FAIL credentials.*user is of [0-9]+ units, the host's of [0-9]+ units, and they differ" \
    "DRAVEL_SECRETS=$(data_first resource 5 5)" -- --resource $resource_keys
# shellcheck disable=SC2086
fails_check varying-named varying "FAIL named data.*and they differ" -- --named $list_keys
# shellcheck disable=SC2086
fails_check overrun overrun "wrote past the" -- $checked
# shellcheck disable=SC2086
fails_check stray-library-path sound "stray LD_LIBRARY_PATH" "LD_LIBRARY_PATH=$work/lacking/lib" -- $checked
fails_check mistyped-key sound "fell back to the database's default credentials" -- --resource ordrs ORDERSDB node1

# A host that crashes, ends, stalls, floods, forges or leaks: each case of tests/otherhost/hostile-cases.tsv is a
# ctest test of a deployment build against the hostile variant, in the build type that ships.
host hostile -DOTHERHOST_HOSTILE=ON
configure hostile-check hostile hostile -DDRAVEL_HOST_CHECK_CASES="$top/tests/otherhost/hostile-cases.tsv" \
    >"$work/hostile.log" 2>&1 || { cat "$work/hostile.log"; fail "hostile: configure"; }
cmake --build "$work/hostile-check" --parallel >>"$work/hostile.log" 2>&1 || { cat "$work/hostile.log"; fail "hostile: build"; }
ctest --test-dir "$work/hostile-check" -L host-check-cases --output-on-failure >>"$work/hostile.log" 2>&1 \
    || { cat "$work/hostile.log"; fail "hostile: the host check's cases"; }
say "hostile: $(grep -c 'Test *#.*Passed' "$work/hostile.log") host-check cases behaved as expected (crash, exit, abort, signal, hang, flood, forged output, escapes, leak, throws)"

# The bridge itself never answers with a list that disagrees with its size: null, with the reason described.
"$jdk/bin/javac" -encoding UTF-8 -d "$work/call-natives" -cp "$work/sound/java/dravel.jar" "$top/tests/installed/CallNatives.java"
for variant in lying-more lying-fewer; do
    answer=$("$jdk/bin/java" -Xcheck:jni -Djava.library.path="$work/$variant/lib" \
        -cp "$work/$variant/java/dravel.jar:$work/call-natives" CallNatives $resource_keys $list_keys 2>&1)
    case $answer in
        *WARNING*) fail "$variant: the JNI checker complained: $answer" ;;
        *"disagrees with its own size()"*"named: null"*) say "$variant: the bridge answers null and says the list disagrees with its size()" ;;
        *) fail "$variant: expected null and the described disagreement, got: $answer" ;;
    esac
done
# Packaged as an operator would package a deployment build: the run path names where the broker's machines keep
# the host's libraries, a folder this machine does not have, and the packages hold and depend on nothing of
# the host. Installed into a clean Debian root with the host's libraries in that folder, they answer as the
# host does.
packaged=$work/deploy/package-deb
cmake -S "$top" -B "$packaged" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRAVEL_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr \
    -DDRAVEL_TESTS=OFF -DDRAVEL_HOST_INCLUDE_DIR="$work/new/include" \
    -DDRAVEL_HOST_LIBRARIES="$work/new/lib/libTovText.so.2;$work/new/lib/libTovServices.so.5" \
    -DDRAVEL_HOST_RUNPATH=/opt/otherhost/lib >"$work/package.log" 2>&1 || { cat "$work/package.log"; fail "package: configure"; }
cmake --build "$packaged" --parallel --target package >>"$work/package.log" 2>&1 || { cat "$work/package.log"; fail "package: cmake --build --target package"; }
for package in "$packaged"/packages/*.deb; do
    dpkg-deb -c "$package" | grep -q 'libTov' && fail "package: $(basename "$package") holds a host library"
    case $(dpkg-deb -f "$package" Version) in *standin*) fail "package: $(basename "$package") is marked as a stand-in build" ;; esac
done
say "package: the deployment build's packages hold nothing of the host: $(cd "$packaged/packages" && echo *.deb)"
OTHERHOST_LIBRARIES=$work/new/lib "$top/tools/test-packages.sh" "$work/deploy" "$top/tests/installed/otherhost.expect" \
    || fail "package: the installed deployment packages"

say "all cases behaved as expected"
