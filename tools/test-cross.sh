#!/bin/sh
# Builds Dravel for aarch64, s390x (big-endian) and ppc64le with Debian's cross compilers and runs each
# target's tests under qemu-user: the C++ tests (GoogleTest built here from Debian's sources with the cross
# compiler), the export list, the hardening check and the package consumer on all three, and the JVM tests,
# the host check and the demo on Debian's OpenJDK 17 JRE of arm64 and s390x. Then it builds each target's
# .deb and RPM packages and checks that they say the architecture of the ELF machine they hold. Each JRE is downloaded with a
# private apt state and unpacked here, never installed: the machine's apt configuration, its architectures
# and its packages stay as they are. Everything is made in the work folder: WORK_DIR/<target>/build is the
# target's build tree. The counts come from ctest's JUnit report. Ends with a summary line per target.
# Usage: tools/test-cross.sh [WORK_DIR]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$top/build/cross}
mkdir -p "$work"
work=$(cd "$work" && pwd)
"$top/tools/install-deps.sh" cross

# PRESET:JRE_ARCHITECTURE: the targets, each described by its toolchain file cmake/toolchains/PRESET.cmake
# (its triple and its qemu); a JRE architecture of "-" has no JVM tests.
targets="aarch64:arm64 s390x:s390x ppc64le:-"

# toolchain_value PRESET NAME: the value that the target's toolchain file sets NAME to.
toolchain_value() {
    sed -n "s/^set($2 \([^)]*\))$/\1/p" "$top/cmake/toolchains/$1.cmake"
}

# junit_count REPORT ATTRIBUTE: a count of the test suite in ctest's JUnit report.
junit_count() {
    grep -o "$2=\"[0-9]*\"" "$1" | head -n 1 | tr -dc 0-9
}

# junit_passed REPORT TEST: whether the test ran and passed.
junit_passed() {
    grep -q "<testcase name=\"$2\" [^>]*status=\"run\"" "$1"
}

# jre ARCH ROOT: unpacks Debian's OpenJDK 17 JRE (headless) and zlib of that architecture into ROOT.
jre() {
    arch=$1 root=$2 apt=$work/apt-$1
    rm -rf "$apt" "$root"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/packages" "$root"
    : >"$apt/status"
    set -- -o "APT::Architecture=$arch" -o "APT::Architectures::=$arch" -o "Dir::State::Lists=$apt/lists" \
        -o "Dir::Cache=$apt/cache" -o "Dir::State::status=$apt/status" -o Debug::NoLocking=1 \
        -o APT::Sandbox::User=root
    apt-get "$@" -qq update
    (cd "$apt/packages" && apt-get "$@" -qq download "openjdk-17-jre-headless:$arch" "zlib1g:$arch")
    for package in "$apt/packages"/*.deb; do
        dpkg-deb -x "$package" "$root"
    done
    # The JRE's links into /etc and /usr point at the files unpacked beside it, not at the machine's.
    find "$root" -type l | while read -r link; do
        target=$(readlink "$link")
        case $target in
            /*) if [ -e "$root$target" ]; then ln -sfn "$root$target" "$link"; fi ;;
        esac
    done
}

# package_architectures NAME TRIPLE: builds the target's .deb and RPM packages, each from a tree of its layout,
# and prints their architectures as "deb ARCH rpm ARCH" when every package of a format says the one that the
# ELF machine of its libDravel.so has; otherwise says which and returns 1.
package_architectures() {
    name=$1 triple=$2 unpacked=$work/$1/unpacked
    for layout in deb:lib/$triple rpm:lib64; do
        tree=$work/$name/package-${layout%%:*}
        rm -rf "$tree/packages"
        step "$log" cmake --preset "$name" -B "$tree" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="${layout#*:}" \
            -DDRAVEL_TESTS=OFF
        step "$log" cmake --build "$tree" --target package
    done
    rm -rf "$unpacked"
    mkdir -p "$unpacked/deb" "$unpacked/rpm"
    dpkg-deb -x "$work/$name"/package-deb/packages/libdravel1_*.deb "$unpacked/deb"
    (cd "$unpacked/rpm" && rpm2cpio "$work/$name"/package-rpm/packages/libdravel1-[0-9]*.rpm | cpio -idm --quiet)
    for format in deb rpm; do
        machine=$(readelf -h "$unpacked/$format"/usr/lib*/libDravel.so.1 "$unpacked/$format"/usr/lib/*/libDravel.so.1 2>/dev/null |
            sed -n 's/^ *Machine: *//p' | head -n 1)
        case $format:$machine in
            deb:AArch64) expected=arm64 ;; rpm:AArch64) expected=aarch64 ;;
            deb:"IBM S/390") expected=s390x ;; rpm:"IBM S/390") expected=s390x ;;
            deb:PowerPC64) expected=ppc64el ;; rpm:PowerPC64) expected=ppc64le ;;
            *) echo "cross $name: the $format package's libDravel.so is for \"$machine\", which has no known architecture"; return 1 ;;
        esac
        for package in "$work/$name/package-$format"/packages/*.*deb "$work/$name/package-$format"/packages/*.rpm; do
            [ -f "$package" ] || continue
            case $format in
                deb) said=$(dpkg-deb -f "$package" Architecture) ;;
                rpm) said=$(rpm -qp --qf '%{ARCH}' "$package" 2>/dev/null) ;;
            esac
            [ "$said" = "$expected" ] || { echo "cross $name: $(basename "$package") says $said, its ELF machine is $machine ($expected)"; return 1; }
        done
        printf '%s %s ' "$format" "$expected"
    done
}

# step LOG COMMAND...: runs the command with its output in LOG; on failure shows the end of LOG and stops.
step() {
    log=$1
    shift
    "$@" >>"$log" 2>&1 || { tail -n 30 "$log"; echo "cross: FAILED: $* (see $log)"; exit 1; }
}

summary=""
failed=0
total_passed=0
total_failed=0
total_skipped=0
for entry in $targets; do
    IFS=: read -r name arch <<EOT
$entry
EOT
    toolchain=$top/cmake/toolchains/$name.cmake
    triple=$(toolchain_value "$name" dravel_triple)
    qemu=$(toolchain_value "$name" dravel_qemu)
    build=$work/$name/build
    report=$work/$name/junit.xml
    googletest=$work/$name/googletest
    log=$work/$name.log
    : >"$log"
    echo "cross $name: GoogleTest for the target"
    step "$log" cmake -S /usr/src/googletest -B "$work/$name/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$googletest" -DBUILD_GMOCK=OFF -DCMAKE_BUILD_TYPE=Release
    step "$log" cmake --build "$work/$name/googletest-build" --parallel
    step "$log" cmake --install "$work/$name/googletest-build"

    set -- -DCMAKE_PREFIX_PATH="$googletest"
    jvm="JVM tests skipped (no JRE of the target)"
    if [ "$arch" != "-" ]; then
        echo "cross $name: OpenJDK 17 JRE of $arch"
        root=$work/$name/jre
        step "$log" jre "$arch" "$root"
        jdk=$root/usr/lib/jvm/java-17-openjdk-$arch
        libraries=$root/lib/$triple:$root/usr/lib/$triple
        set -- "$@" -DDRAVEL_TARGET_JDK="$jdk" \
            -DDRAVEL_TARGET_JVM_EMULATOR="qemu-$qemu;-L;/usr/$triple;-E;LD_LIBRARY_PATH=$libraries"
        jvm="JVM tests run on the target's OpenJDK 17 under qemu-$qemu"
    fi
    echo "cross $name: build and tests"
    status=0
    rm -f "$report"
    {
        cmake --preset "$name" -B "$build" "$@" && cmake --build "$build" --parallel &&
            ctest --test-dir "$build" --output-on-failure -j4 --output-junit "$report"
    } >>"$log" 2>&1 || status=$?
    if [ ! -f "$report" ]; then
        status=1
    fi

    elf=$(file -L "$build/lib/libDravel.so" | sed 's/^[^:]*: //; s/, BuildID.*//')
    if [ "$status" -ne 0 ]; then
        failed=1
        grep -E 'Failed|Error|error:' "$log" | tail -n 20
        summary="${summary}cross $name: FAILED (see $log)
"
        continue
    fi
    if [ "$arch" != "-" ] && ! junit_passed "$report" jvm-jdk17; then
        failed=1
        jvm="JVM tests did not run"
    fi
    if architectures=$(package_architectures "$name" "$triple"); then
        packaged="packages for $architectures"
    else
        failed=1
        packaged="packages of the wrong architecture: $architectures"
    fi
    exported="exports exactly the list in the tree"
    if ! junit_passed "$report" exported-symbols; then
        failed=1
        exported="exports NOT checked"
    fi
    tests=$(junit_count "$report" tests)
    failures=$(junit_count "$report" failures)
    skipped=$(junit_count "$report" skipped)
    passed=$((tests - failures - skipped))
    total_passed=$((total_passed + passed))
    total_failed=$((total_failed + failures))
    total_skipped=$((total_skipped + skipped))
    summary="${summary}cross $name: $passed of $tests tests passed, $skipped skipped; $jvm; libDravel.so: $elf, $exported; $packaged
"
done
printf '%s' "$summary"
echo "cross: $total_passed passed, $total_failed failed, $total_skipped skipped"
exit $failed
