#!/bin/sh
# Checks the packages that make package made, and uses each where it is installed, as an operator would: the
# cases of tests/installed/cases.tsv, one a line, as CTest tests (labels deb, rpm, tgz; the clean Debian root,
# the RPM root and the unpacked .tar.gz their fixtures). In short:
#   Debian: lintian finds no error or warning; the runtime .deb alone installs by apt-get into a clean
#     bookworm root that holds no JRE; the host check's package installs beside it, bringing in a JRE, and its
#     check passes there; that JVM loads the library on its default library path and it answers both
#     natives; with the -dev package a module built there against find_package(Dravel CONFIG) links and runs;
#     the installed library is stripped, its debug information in the dbgsym package under its build-id;
#     apt-get purge of them and of what they brought in (the JRE) leaves nothing behind.
#   RPM: rpmlint finds no error but the missing signature; the packages installed into a root of their own
#     (rpm --root, without dependencies) and the library loaded from the documented JNI folder.
#   The .tar.gz: unpacked, its programs and libraries stripped, the library loaded from its lib/.
# The clean root needs Debian's archive the first time: without it those cases are skipped, saying so.
# What is asked and answered comes from an expectations file (tests/installed/*.expect): the stand-in's by
# default; a deployment build's names the host's libraries, copied into the root where its run path says.
# Usage: tools/test-packages.sh BUILD_DIR [EXPECTATIONS [CTEST_OPTIONS...]]
#   BUILD_DIR holds the package trees package-deb and, where the expectations name them, package-rpm and
#   package-tgz. The cases are then in BUILD_DIR/package-test/cases, each runnable alone:
#   ctest --test-dir BUILD_DIR/package-test/cases -R NAME.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
# shellcheck source=../tests/installed/standin.expect
. "${2:-$top/tests/installed/standin.expect}"
shift $(($# < 2 ? $# : 2))
work=$build/package-test
rm -rf "$work"
mkdir -p "$work"

# The build folder and the expectations, resolved, for the cases (which may run later, alone).
value=""
for name in build keys expected host_check_arguments host_libraries host_runpath; do
    eval "value=\$$name"
    printf "%s='%s'\n" "$name" "$(printf '%s' "$value" | sed "s/'/'\\\\''/g")"
done >"$work/case.env"
cmake -S "$top/tests/installed" -B "$work/cases" -DDRAVEL_PACKAGE_WORK="$work" -DDRAVEL_PACKAGE_FORMATS="$formats" \
    >"$work/cases.log" || { cat "$work/cases.log"; echo "packages: FAILED: the cases could not be configured"; exit 1; }
ctest --test-dir "$work/cases" --output-on-failure -j4 "$@"
