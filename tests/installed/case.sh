#!/bin/sh
# Runs one case of tests/installed/cases.tsv and judges how it ended: case.sh WORK EXPECT COMMAND.
# WORK is the folder that tools/test-packages.sh made, its case.env holding the build folder and the
# expectations; the case's state (the roots, the compiled caller) is kept there, for the cases that follow.
# The command runs in a shell of its own under set -eu, with the steps and values below.
# The values come from case.env (SC2154); the single-quoted commands are for the root's shell (SC2016).
# shellcheck disable=SC2154,SC2016
set -eu
if [ "$1" != --run ]; then
    status=0
    output=$(sh -eu "$0" --run "$1" "$3" 2>&1) || status=$?
    printf '%s\n' "$output"
    # shellcheck source=/dev/null
    . "$1/case.env"
    case $2:$status in
        *:77) exit 77 ;;
        passes:0 | fails:1) exit 0 ;;
        answers:0) [ "$output" = "$expected" ] && exit 0 ;;
    esac
    echo "FAILED: the case $2, and it ended with exit status $status (its output above)"
    [ "$2" = answers ] && printf 'the answer expected:\n%s\n' "$expected"
    exit 1
fi
work=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=/dev/null
. "$work/case.env"
deb=$build/package-deb/packages
rpms=$build/package-rpm/packages
jdk=$(sed -n 's/^DRAVEL_JDK:PATH=//p' "$build/package-deb/CMakeCache.txt")
classes=$work/classes
root=$work/debian-root
rpm_root=$work/rpm-root
tarball=$work/tarball

# The program that calls both natives, for this machine's JVM and those of the roots (which hold a JRE only).
compile_call_natives() {
    rm -rf "$classes"
    mkdir -p "$classes"
    "$jdk/bin/javac" -encoding UTF-8 -d "$classes" -cp "$build/package-deb/java/dravel.jar" "$top/tests/installed/CallNatives.java"
    cp "$build/package-deb/java/dravel.jar" "$classes/"
}

# Both natives through this machine's JVM, the library loaded from LIBRARY_PATH.
call_natives() {
    # shellcheck disable=SC2086
    "$jdk/bin/java" -Xcheck:jni -Djava.library.path="$1" -cp "$classes/dravel.jar:$classes" CallNatives $keys
}

# A clean Debian root without a JRE (the host check's package must bring one in), holding the host's libraries
# where the build's run path says, the packages, the caller and the consumer module in /tmp; what it holds
# before any package is recorded, for the purge. Skipped (77) without Debian's archive, and so is every case
# in the root.
make_debian_root() {
    rm -f "$work/debian-root.made"
    "$top/tools/debian-root.sh" "$root" g++ cmake make
    if [ -n "$host_libraries" ]; then
        mkdir -p "$root$host_runpath"
        cp -a "$host_libraries"/. "$root$host_runpath/"
    fi
    root_files >"$work/files-before"
    root_packages >"$work/packages-before"
    mkdir -p "$root/tmp/packages"
    cp "$deb"/*.deb "$deb"/*.ddeb "$root/tmp/packages/"
    cp -r "$classes" "$root/tmp/classes"
    cp -r "$top/tests/consumer" "$root/tmp/consumer"
    : >"$work/debian-root.made"
}

in_root() {
    [ -f "$work/debian-root.made" ] || { echo "skipped: no clean Debian root (see the case deb-root)"; exit 77; }
    "$top/tools/in-root.sh" "$root" "$@"
}

# The files of the root, but for what apt and dpkg keep, the run-time state in /run, and the backups of the
# user and group files that a dependency's maintainer scripts leave (/etc/shadow-).
root_files() {
    "$top/tools/in-root.sh" "$root" sh -c 'find / -xdev \( -path /proc -o -path /run -o -path /tmp -o -path /var/lib/dpkg -o -path /var/lib/apt -o -path /var/cache -o -path /var/log \) -prune -o ! -path "/etc/*-" -print | sort'
}

root_packages() { "$top/tools/in-root.sh" "$root" dpkg-query -W -f='${Package}\n' | sort; }

# deb_install FILE...: apt-get installs the packages of /tmp/packages that the patterns name.
deb_install() {
    in_root sh -c "apt-get install -y -qq $(printf '/tmp/packages/%s ' "$@")"
}

# README's Debian install line, as written, in the packages' folder beside a file of another version (which it
# must not take): its version the one in the runtime's file name.
readme_install() {
    in_root true  # skipped without the root, before anything is put into it
    line=$(sed -n 's/^ *\(apt-get install \.\/libdravel.*\.deb\) *# Debian.*/\1/p' "$top/README.md")
    [ -n "$line" ] || { echo "README has no apt-get install line for Debian"; return 1; }
    version=$(dpkg-deb -f "$(ls "$deb"/libdravel1_*.deb)" Version)
    : >"$root/tmp/packages/libdravel1_0.0.1_amd64.deb"
    status=0
    in_root sh -c "cd /tmp/packages && version='$version' && $line -y -qq" || status=$?
    rm "$root/tmp/packages/libdravel1_0.0.1_amd64.deb"
    return $status
}

# Whether the package is installed in the root (1 when not).
deb_installed() {
    in_root dpkg-query -W -f='${Package}\n' | grep -qx "$1" || return 1
}

# Whether the root's PATH has the program (1 when not).
in_root_has() {
    in_root sh -c 'command -v "$0"' "$1" || return 1
}

# stripped FILE...: each file, a program or a library, is stripped, as file(1) reads it.
stripped() {
    for file; do
        file -L "$file" | grep ', stripped' || { echo "not stripped: $(file -L "$file")"; return 1; }
    done
}

# The installed library is stripped; its debug information is in the dbgsym package, under its build-id.
deb_stripped() {
    library=$(in_root sh -c 'readlink -f /usr/lib/*/libDravel.so.1')
    stripped "$root$library"
    id=$(readelf -n "$root$library" | sed -n 's/.*Build ID: *//p')
    debug=/usr/lib/debug/.build-id/$(echo "$id" | cut -c1-2)/$(echo "$id" | cut -c3-).debug
    [ -n "$id" ]
    [ -f "$root$debug" ]
    echo "$library is stripped; its debug information is $debug"
}

# What an operator reads on a minimal machine, which has neither man nor readelf: the README that the manual
# page's SEE ALSO names is installed, and the host check says where its library has the loader look for the
# host's libraries.
deb_documented() {
    readme=/usr/share/doc/dravel-host-check/README.md
    in_root test -f "$readme"
    in_root sh -c 'zcat /usr/share/man/man1/dravel-host-check.1.gz' | sed -n '/^\.SH "*SEE ALSO/,/^\.SH/p' | grep -F "$readme"
    # shellcheck disable=SC2086
    in_root dravel-host-check $host_check_arguments | grep "has the loader look for the host's libraries in RUNPATH "
}

# Removal as README says: apt-get purge of the packages, then apt-get autoremove, takes the JRE they brought
# in; what autoremove keeps, as a package that the root held before recommends it (cmake's libcurl4 recommends
# ca-certificates), is purged too, and the root's files are as they were.
deb_purge() {
    # shellcheck disable=SC2046
    in_root apt-get purge -y -qq $(root_packages | grep dravel)
    in_root apt-get autoremove --purge -y -qq
    if in_root_has java; then
        echo "apt-get autoremove left the JRE"
        return 1
    fi
    root_packages | comm -13 "$work/packages-before" - >"$work/kept"
    # shellcheck disable=SC2046
    [ ! -s "$work/kept" ] || in_root apt-get purge -y -qq $(cat "$work/kept")
    root_files | diff "$work/files-before" -
}

# rpmlint, with the filters README names (tests/installed/rpmlintrc, each with its reason), finds no error but
# the missing signature, and no warning.
rpm_lint() {
    lint=$(rpmlint -r "$top/tests/installed/rpmlintrc" "$rpms"/*.rpm 2>&1 || true)
    echo "$lint"
    if echo "$lint" | grep ' [EW]: ' | grep -v ' E: no-signature$'; then
        return 1
    fi
}

# one_build TREE: packaging TREE again, into a packages/ that holds another version's and another format's
# files, leaves there exactly the packages it made, each listed in SHA256SUMS with its sum.
one_build() {
    packages=$build/$1/packages
    for stale in libdravel1_0.0.1_amd64.deb libdravel1-dbgsym_0.0.1_amd64.ddeb libdravel1-0.0.1-1.x86_64.rpm \
        dravel-0.0.1-Linux-x86_64.tar.gz dravel-0.0.1-win64.zip; do
        : >"$packages/$stale"
    done
    (cd "$build/$1" && cpack --config CPackConfig.cmake >"$work/$1-again.log")
    (cd "$packages" && sha256sum --check --strict SHA256SUMS)
    (cd "$packages" && ls) | grep -vx SHA256SUMS >"$work/$1-files"
    sed 's/^[0-9a-f]*  //' "$packages/SHA256SUMS" | diff "$work/$1-files" -
}

# Every package but the debug information's holds the licence: a .deb its copyright file, an RPM its LICENSE
# (marked as the licence), the .tar.gz share/doc/dravel/LICENSE.
licensed() {
    case $1 in
    deb)
        for package in "$deb"/*.deb; do
            name=$(dpkg-deb -f "$package" Package)
            dpkg-deb -c "$package" | grep -q " \./usr/share/doc/$name/copyright$" || { echo "$name has no copyright file"; return 1; }
        done ;;
    rpm)
        for package in "$rpms"/*.rpm; do
            name=$(rpm -qp --qf '%{NAME}' "$package")
            case $name in *-debuginfo) continue ;; esac
            rpm -qpL "$package" | grep -qx "/usr/share/licenses/$name/LICENSE" || { echo "$name has no LICENSE"; return 1; }
        done ;;
    tgz) tar -tzf "$build"/package-tgz/packages/dravel-*.tar.gz | grep -q '^[^/]*/share/doc/dravel/LICENSE$' ;;
    esac
    echo "every $1 package holds the licence"
}

# The packages installed into a root of their own, without their dependencies.
rpm_root() {
    rm -rf "$rpm_root"
    rpm --root "$rpm_root" --initdb
    rpm --root "$rpm_root" --install --nodeps --noscripts "$rpms"/*.rpm
}

# The RPM's library is stripped and names the debug file of its -debuginfo package.
rpm_stripped() {
    library=$(readlink -f "$rpm_root/usr/lib64/libDravel.so.1")
    stripped "$library"
    link=$(readelf --string-dump=.gnu_debuglink "$library" | sed -n 's/.*\] *\([^ ]*\.debug\)$/\1/p')
    [ -n "$link" ]
    [ -f "$rpm_root/usr/lib/debug/usr/lib64/$link" ]
    echo "$library is stripped; its debug information is /usr/lib/debug/usr/lib64/$link"
}

tgz_unpack() {
    rm -rf "$tarball"
    mkdir -p "$tarball"
    tar -C "$tarball" --strip-components=1 -xzf "$build"/package-tgz/packages/dravel-*.tar.gz
}

# The .tar.gz's programs and libraries, each ELF file in it, are stripped.
tgz_stripped() {
    find "$tarball" -type f -exec sh -c 'file -b "$1" | grep -q "^ELF"' sh {} \; -print >"$work/tgz-elf"
    [ -s "$work/tgz-elf" ]
    while IFS= read -r file; do
        stripped "$file"
    done <"$work/tgz-elf"
}

eval "$3"
