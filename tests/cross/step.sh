#!/bin/sh
# One step of a cross target's tests; tests/cross/CMakeLists.txt makes each a CTest test:
#   step.sh STEP WORK NAME TRIPLE QEMU MACHINE DEB RPM JVM
# with the target's values of tests/cross/targets.tsv and of its toolchain file. WORK/NAME holds its trees:
# googletest, jre, build (its tests' JUnit report beside it, junit.xml), package-deb and package-rpm.
set -eu
step=$1 work=$2 name=$3 triple=$4 qemu=$5 machine=$6 deb=$7 rpm=$8 jvm=$9
top=$(cd "$(dirname "$0")/../.." && pwd)
dir=$work/$name
cd "$top"
# A target's build and its .deb tree compile through one compiler cache: the .deb tree compiles only what its
# layout changes. Not the RPM tree, whose objects, compiled with its own debug prefix map, are its own anyway.
cached() { "$top/tools/compiler-cache.sh" "$work/ccache" "$@"; }
case $step in
    # GoogleTest, built from Debian's sources with the target's compiler.
    googletest)
        cmake -S /usr/src/googletest -B "$dir/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchains/$name.cmake" \
            -DCMAKE_INSTALL_PREFIX="$dir/googletest" -DBUILD_GMOCK=OFF -DCMAKE_BUILD_TYPE=Release
        cmake --build "$dir/googletest-build" --parallel
        cmake --install "$dir/googletest-build"
        ;;
    # Debian's OpenJDK 17 JRE (headless) and zlib of the target, downloaded with a private apt state and unpacked
    # here, never installed: the machine's apt configuration, its architectures and its packages stay as they are.
    jre)
        apt=$dir/apt root=$dir/jre
        rm -rf "$apt" "$root"
        mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/packages" "$root"
        : >"$apt/status"
        set -- -o "APT::Architecture=$deb" -o "APT::Architectures::=$deb" -o "Dir::State::Lists=$apt/lists" \
            -o "Dir::Cache=$apt/cache" -o "Dir::State::status=$apt/status" -o Debug::NoLocking=1 \
            -o APT::Sandbox::User=root
        apt-get "$@" -qq update
        (cd "$apt/packages" && apt-get "$@" -qq download "openjdk-17-jre-headless:$deb" "zlib1g:$deb")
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
        ;;
    # The target's build, its JVM tests on its JRE under qemu where it has one.
    build)
        set -- -DCMAKE_PREFIX_PATH="$dir/googletest"
        if [ "$jvm" = yes ]; then
            root=$dir/jre
            set -- "$@" -DDRAVEL_TARGET_JDK="$root/usr/lib/jvm/java-17-openjdk-$deb" \
                -DDRAVEL_TARGET_JVM_EMULATOR="qemu-$qemu;-L;/usr/$triple;-E;LD_LIBRARY_PATH=$root/lib/$triple:$root/usr/lib/$triple"
        fi
        cached cmake --preset "$name" -B "$dir/build" "$@"
        cached cmake --build "$dir/build" --parallel
        ;;
    tests)
        rm -f "$dir/junit.xml"
        ctest --test-dir "$dir/build" --output-on-failure -j4 --output-junit "$dir/junit.xml"
        ;;
    # The packages of a format, built from a tree of its layout: each says the target's architecture, and the
    # libDravel.so that the runtime package holds is for the target's ELF machine.
    package-deb | package-rpm)
        format=${step#package-}
        tree=$dir/$step unpacked=$dir/unpacked-$format
        case $format in
            deb) libdir=lib/$triple expected=$deb ;;
            rpm) libdir=lib64 expected=$rpm ;;
        esac
        rm -rf "$tree/packages" "$unpacked"
        through=cached
        [ "$format" = deb ] || through=
        $through cmake --preset "$name" -B "$tree" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="$libdir" \
            -DDRAVEL_TESTS=OFF
        $through cmake --build "$tree" --target package
        mkdir -p "$unpacked"
        case $format in
            deb) dpkg-deb -x "$tree"/packages/libdravel1_*.deb "$unpacked" ;;
            rpm) (cd "$unpacked" && rpm2cpio "$tree"/packages/libdravel1-[0-9]*.rpm | cpio -idm --quiet) ;;
        esac
        built_for=$(readelf -h "$unpacked/usr/$libdir/libDravel.so.1" | sed -n 's/^ *Machine: *//p')
        [ "$built_for" = "$machine" ] || { echo "the $format package's libDravel.so is for \"$built_for\", not $machine"; exit 1; }
        for package in "$tree"/packages/*; do
            case $format:$package in
                deb:*.deb | deb:*.ddeb) said=$(dpkg-deb -f "$package" Architecture) ;;
                rpm:*.rpm) said=$(rpm -qp --qf '%{ARCH}' "$package" 2>/dev/null) ;;
                *) continue ;;
            esac
            [ "$said" = "$expected" ] || { echo "$(basename "$package") says $said, its libDravel.so is for $machine ($expected)"; exit 1; }
            echo "$(basename "$package"): $said"
        done
        ;;
    *) echo "no step $step"; exit 2 ;;
esac
