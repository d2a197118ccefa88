#!/bin/sh
# Proves, inside a clean Debian 12 root that holds only what a new machine of this project has (the list below)
# and no locale, that the project's own files install from Debian's packages everything each stage of CI
# needs; the stages' own checks run once, on this machine (.ci/run), but the Windows stage, which runs here.
# Exits 77 (skipped) when Debian's archive can't be reached.
#
# A missing install step shows where a stage first uses what is missing: configuring (find_package,
# find_program, a compiler's checks), building (a compiler, a sanitizer's or libFuzzer's runtime, a packager),
# or running a test (a JVM, JUnit, H2, abidiff, lintian, rpmlint, qemu, Wine, unzip...). So each stage's install
# step (make deps; install-deps.sh cross and windows) runs here, and then:
#   test-plain      make demo (its build and the demo), then its suite but the repeats: clang-tidy on one file
#                   (each file needs only the tool), the JVM's stress and memory-exhaustion runs (only what
#                   jvm-jdk17 needs). The host check's cases skip here, where the kernel refuses user
#                   namespaces; this machine runs them.
#   test-clang      its preset configured (clang++ found, with what it builds against); its build runs on
#                   this machine, in make test.
#   test-fuzz       its preset configured and its fuzz target built (libFuzzer's runtime, which clang only
#                   recommends); the fuzz run itself runs on this machine, in make test.
#   test-windows    runs here whole, and only here: nothing in it depends on the kernel's namespaces or the
#                   locale, so here it checks all that it checks on this machine.
#   test-asan, test-tsan
#                   need only the sanitizer's runtime, which g++ brings (gcc-12 depends on libgcc-12-dev, which
#                   depends on libasan8 and libtsan2): make demo's build shows g++.
#   test-other-host needs what test-plain needs, on the second host's own build: that build (host-new).
#   test-package    make package (dpkg-dev, rpm, debugedit, elfutils, file) and the cases that need no clean
#                   root of their own (lintian, rpmlint, RPM's root, the .tar.gz); the .tar.gz's tree compiles
#                   through a compiler cache after the .deb's, which holds all its objects but its layout's
#                   (not the RPM's: a cache breaks its debuginfo); the clean root's cases
#                   need debootstrap, which its --version shows, and a root in a root, which this machine has.
#   test-reproducible
#                   needs what make package needs, git, and diffoscope (run only on a difference: its --version
#                   shows it); setpriv, unshare and hostname are Essential in every Debian root.
#   test-cross      install-deps.sh cross, then each target's preset configured (its cross compiler) and its
#                   emulator's and cpio's --version. Its builds and tests run on this machine only.
# Usage: tools/test-fresh-machine.sh WORK_DIR
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
work=$1
mkdir -p "$work"
root=$(cd "$work" && pwd)/root
new_machine="g++ cmake make git googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-tidy cppcheck
gdb valgrind openjdk-17-jdk-headless"
# shellcheck disable=SC2086
"$top/tools/debian-root.sh" "$root" $new_machine
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q "$top" "$root/src/dravel"
# The steps in the root, each line a stage's, stopping at the first that fails; each traced with its time.
# shellcheck disable=SC2016
steps='PS4="+ \$(date +%T) "
set -eux
make demo
ctest --preset default -E "^clang-tidy/(bridge|hostcheck|standin)/|^jvm-(stress|full-heap|malloc-limit)-"
cmake --preset clang >/dev/null
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz
make test-windows
tools/test-other-host.sh build/other-host -R "^host-new$"
tools/compiler-cache.sh build/ccache make package PACKAGE_FORMATS="deb tgz"
make package PACKAGE_FORMATS=rpm
tools/test-packages.sh build tests/installed/standin.expect -E "^deb-(root|runtime|host|documented|default|dev|stripped|consumer|purge)"
debootstrap --version && diffoscope --version
tools/install-deps.sh cross
for target in $(sed -n "s/^\([a-z0-9_]*\)\t.*/\1/p" tests/cross/targets.tsv); do
    cmake --preset $target -B build/configured-$target >/dev/null
    qemu-$(sed -n "s/^set(dravel_qemu \(.*\))$/\1/p" cmake/toolchains/$target.cmake) --version
done
cpio --version'
echo "fresh machine: each stage's install step and a build or the tests of each, in a clean root, no locale set"
"$top/tools/in-root.sh" "$root" sh -c "cd /src/dravel && $steps"
echo "fresh machine: passed"
