#!/bin/sh
# Builds Dravel for aarch64, s390x (big-endian) and ppc64le with Debian's cross compilers and runs each
# target's tests under qemu-user: the C++ tests (GoogleTest built here from Debian's sources with the cross
# compiler), the export list, the hardening check and the package consumer on all three, and the JVM tests,
# the host check and the demo on Debian's OpenJDK 17 JRE of arm64 and s390x. Each JRE is downloaded with a
# private apt state and unpacked here, never installed: the machine's apt configuration, its architectures
# and its packages stay as they are. Ends with a summary line per target.
# Usage: tools/test-cross.sh [WORK_DIR]
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$top/build/cross}
mkdir -p "$work"
work=$(cd "$work" && pwd)
"$top/tools/install-deps.sh" cross

# target JRE_ARCHITECTURE TRIPLE QEMU: the targets; a JRE architecture of "-" has no JVM tests.
targets="aarch64:arm64:aarch64-linux-gnu:aarch64 s390x:s390x:s390x-linux-gnu:s390x ppc64le:-:powerpc64le-linux-gnu:ppc64le"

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
    IFS=: read -r name arch triple qemu <<EOT
$entry
EOT
    toolchain=$top/cmake/toolchains/$triple.cmake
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
    {
        cmake --preset "$name" "$@" && cmake --build --preset "$name" && ctest --preset "$name"
    } >>"$log" 2>&1 || status=$?

    library=$top/build/$name/lib/libDravel.so.1.0.0
    elf=$(file -L "$library" | sed 's/^[^:]*: //; s/, BuildID.*//')
    passed=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\)/\2 \1/p' "$log" | tail -n 1)
    skipped=$(grep -c '\*\*\*Skipped' "$log" || true)
    jvm_run=$(grep -E 'Test +#[0-9]+: jvm-jdk17 .* Passed' "$log" || true)
    exports=$(grep -E 'Test +#[0-9]+: exported-symbols .* Passed' "$log" || true)
    if [ "$status" -ne 0 ]; then
        failed=1
        grep -E 'Failed|Error|error:' "$log" | tail -n 20
        summary="${summary}cross $name: FAILED (see $log)
"
        continue
    fi
    if [ "$arch" != "-" ] && [ -z "$jvm_run" ]; then
        failed=1
        jvm="JVM tests did not run"
    fi
    exported="exports exactly the list in the tree"
    if [ -z "$exports" ]; then
        failed=1
        exported="exports NOT checked"
    fi
    set -- $passed
    total_passed=$((total_passed + $1 - $2 - skipped))
    total_failed=$((total_failed + $2))
    total_skipped=$((total_skipped + skipped))
    summary="${summary}cross $name: $(($1 - $2 - skipped)) of $1 tests passed, $skipped skipped; $jvm; libDravel.so: $elf, $exported
"
done
printf '%s' "$summary"
echo "cross: $total_passed passed, $total_failed failed, $total_skipped skipped"
exit $failed
