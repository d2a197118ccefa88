#!/bin/sh
# Checks the packages that make package made, and uses each where it is installed, as an operator would:
#   Debian: lintian finds no error or warning; the runtime .deb alone installs by apt-get into a clean
#     bookworm root that holds no JRE; the host check's package installs beside it, bringing in a JRE, and its
#     check passes there; that JVM loads the library on its default library path and it answers both
#     natives; with the -dev package a module built there against find_package(Dravel CONFIG) links and runs; the installed library is stripped, its debug
#     information in the dbgsym package under its build-id; apt-get purge of them and of what they brought in
#     (the JRE) leaves nothing behind.
#   RPM: rpmlint finds no error but the missing signature; the packages installed into a root of their own
#     (rpm --root, without dependencies) and the library loaded from the documented JNI folder.
#   The .tar.gz: unpacked, the library loaded from its lib/.
# The clean root needs Debian's archive the first time: without it that part is skipped, saying so.
# What is asked and answered comes from an expectations file (tests/installed/*.expect): the stand-in's by
# default; a deployment build's names the host's libraries, copied into the root where its run path says.
# Usage: tools/test-packages.sh BUILD_DIR [EXPECTATIONS]
#   BUILD_DIR holds the package trees package-deb and, where the expectations name them, package-rpm and
#   package-tgz.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
# shellcheck source=../tests/installed/standin.expect
. "${2:-$top/tests/installed/standin.expect}"
work=$build/package-test
rm -rf "$work"
mkdir -p "$work"

say() { echo "packages: $*"; }
fail() { say "FAILED: $*"; exit 1; }

jdk=$(sed -n 's/^DRAVEL_JDK:PATH=//p' "$build/package-deb/CMakeCache.txt")
dravel_jar=$build/package-deb/java/dravel.jar
# The program that calls both natives, for the JVMs of the roots (which hold a JRE only).
mkdir -p "$work/classes"
"$jdk/bin/javac" -encoding UTF-8 -d "$work/classes" -cp "$dravel_jar" "$top/tests/installed/CallNatives.java"
cp "$dravel_jar" "$work/classes/"

# answers DESCRIPTION OUTPUT: the natives answered as expected, with no complaint of the JNI checker.
answers() {
    [ "$2" = "$expected" ] || fail "$1: expected
$expected
got
$2"
    say "$1: loaded by System.loadLibrary, both natives answer as expected"
}

# Both natives through this machine's JVM, the library loaded from LIBRARY_PATH.
called_from() {
    # shellcheck disable=SC2086
    "$jdk/bin/java" -Xcheck:jni -Djava.library.path="$1" -cp "$work/classes/dravel.jar:$work/classes" CallNatives $keys 2>&1
}

# Debian
deb=$build/package-deb/packages
lintian --fail-on error,warning "$deb"/*.deb || fail "lintian reports errors or warnings"
say "lintian: no errors or warnings in $(cd "$deb" && echo *.deb)"

root=$work/debian-root
status=0
# No JRE in the root: the host check's package must bring one in.
"$top/tools/debian-root.sh" "$root" g++ cmake make || status=$?
if [ "$status" -eq 77 ]; then
    say "SKIPPED the clean Debian root: Debian's archive could not be reached (see above)"
elif [ "$status" -ne 0 ]; then
    fail "no clean Debian root"
else
    in_root() { "$top/tools/in-root.sh" "$root" "$@"; }
    # The files of the root, but for what apt and dpkg keep, the run-time state in /run, and the backups of the
    # user and group files that a dependency's maintainer scripts leave (/etc/shadow-).
    files() { in_root sh -c 'find / -xdev \( -path /proc -o -path /run -o -path /tmp -o -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache -o -path /var/log \) -prune -o ! -path "/etc/*-" -print | sort'; }
    if [ -n "$host_libraries" ]; then
        mkdir -p "$root$host_runpath"
        cp -a "$host_libraries"/. "$root$host_runpath/"
    fi
    files >"$work/files-before"
    installed() { in_root dpkg-query -W -f='${Package}\n' | sort; }
    installed >"$work/installed-before"
    mkdir -p "$root/tmp/packages"
    cp "$deb"/*.deb "$deb"/*.ddeb "$root/tmp/packages/"
    cp -r "$work/classes" "$root/tmp/classes"
    in_root sh -c 'apt-get install -y -qq /tmp/packages/libdravel1_*.deb' >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install of the runtime package"; }
    in_root dpkg-query -W -f='${Package}\n' | grep -q dravel-dev && fail "the runtime package brought in the -dev package"
    in_root sh -c 'command -v java' >/dev/null && fail "the clean root holds a JRE before the host check's package"

    in_root sh -c 'apt-get install -y -qq /tmp/packages/dravel-host-check_*.deb' >>"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install of the host check's package"; }
    # shellcheck disable=SC2086
    in_root dravel-host-check $host_check_arguments >"$work/host-check.log" 2>&1 \
        || { cat "$work/host-check.log"; fail "the installed host check failed"; }
    say "dravel-host-check installed beside it, bringing in a JRE: $(tail -n 1 "$work/host-check.log")"
    answers "runtime .deb, the root's JVM on its default path" \
        "$(in_root java -Xcheck:jni -cp /tmp/classes/dravel.jar:/tmp/classes CallNatives $keys 2>&1)"

    in_root sh -c 'apt-get install -y -qq /tmp/packages/libdravel-dev_*.deb /tmp/packages/libdravel1-dbgsym_*.ddeb' >>"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install of the -dev and dbgsym packages"; }
    library=$(in_root sh -c 'readlink -f /usr/lib/*/libDravel.so.1')
    file -L "$root$library" | grep -q ', stripped' || fail "$library is not stripped"
    id=$(readelf -n "$root$library" | sed -n 's/.*Build ID: *//p')
    debug=/usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug
    [ -f "$root$debug" ] || fail "no debug information for build-id $id in the dbgsym package"
    say "$(basename "$library") is stripped; its debug information is $debug"
    cp -r "$top/tests/consumer" "$root/tmp/consumer"
    in_root sh -c 'cmake -S /tmp/consumer -B /tmp/consumer-build >/dev/null && cmake --build /tmp/consumer-build >/dev/null && /tmp/consumer-build/consumer' \
        >"$work/consumer.log" 2>&1 || { cat "$work/consumer.log"; fail "the module built against the -dev package failed"; }
    say "a module built against the installed -dev package (find_package(Dravel CONFIG)) links and runs"

    in_root apt-get purge -y -qq dravel-host-check libdravel-dev libdravel1-dbgsym libdravel1 >>"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge"; }
    # Then what they brought in (the JRE and what it needs), so that the root is as it was.
    installed | comm -13 "$work/installed-before" - >"$work/brought-in"
    # shellcheck disable=SC2046
    in_root apt-get purge -y -qq $(cat "$work/brought-in") >>"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge of what the packages brought in"; }
    files >"$work/files-after"
    diff "$work/files-before" "$work/files-after" || fail "apt-get purge left the files above behind"
    say "apt-get purge leaves nothing behind"
fi

case " $formats " in *" rpm "*) ;; *) say "all packages checked"; exit 0 ;; esac

# RPM
rpms=$build/package-rpm/packages
debuginfo=$(sed -n 's/^DRAVEL_RPM_DEBUGINFO:INTERNAL=//p' "$build/package-rpm/CMakeCache.txt")
# The filter, with its reason, for the -debuginfo packages alone: rpmlint counts a filter left unused as an error.
filter=""
[ "$debuginfo" = ON ] && filter="-r $top/tests/installed/rpmlintrc"
# shellcheck disable=SC2086
lint=$(rpmlint $filter "$rpms"/*.rpm 2>&1 || true)
echo "$lint" | grep ' E: ' | grep -v ' E: no-signature' && fail "rpmlint reports the errors above"
say "rpmlint: no errors but no-signature in $(cd "$rpms" && echo *.rpm)"
rpm_root=$work/rpm-root
rpm --root "$rpm_root" --initdb
rpm --root "$rpm_root" --install --nodeps --noscripts "$rpms"/*.rpm || fail "rpm --install"
library=$(readlink -f "$rpm_root/usr/lib64/libDravel.so.1")
if [ "$debuginfo" = ON ]; then
    file "$library" | grep -q ', stripped' || fail "the RPM's $(basename "$library") is not stripped"
    debug=/usr/lib/debug/usr/lib64/$(readelf --string-dump=.gnu_debuglink "$library" | sed -n 's/.*\] *\([^ ]*\.debug\)$/\1/p')
    [ -f "$rpm_root$debug" ] || fail "the RPM's $(basename "$library") names no debug file of its -debuginfo package"
    say "the RPM's $(basename "$library") is stripped; its debug information is $debug"
else
    say "no -debuginfo RPM packages in this tree: its source folder's path is too short for debugedit (see configure)"
fi
answers "RPM, -Djava.library.path=/usr/lib64/dravel" \
    "$(called_from "$rpm_root/usr/lib64/dravel")"

# The .tar.gz
tree=$work/tarball
mkdir -p "$tree"
tar -C "$tree" --strip-components=1 -xzf "$build"/package-tgz/packages/dravel-*.tar.gz
answers ".tar.gz, -Djava.library.path=<prefix>/lib" \
    "$(called_from "$tree/lib")"
say "all packages checked"
