# Each target but clean installs what is missing (from Debian's packages), configures, builds and runs.
.PHONY: deps test test-plain test-clang test-asan test-fuzz test-other-host test-package test-reproducible test-reproduced-packages package abi-baseline test-cross test-windows test-tsan demo soak bench clean

FUZZ_SECONDS ?= 60
# Every build runs as many jobs as the machine has processors, or CMAKE_BUILD_PARALLEL_LEVEL where it is set
# (make test CMAKE_BUILD_PARALLEL_LEVEL=2, say).
CMAKE_BUILD_PARALLEL_LEVEL ?= $(shell nproc)
export CMAKE_BUILD_PARALLEL_LEVEL

deps:
	@tools/install-deps.sh

# The plain build's tests (JVM, C++, static checks), a warning-free clang build, then the AddressSanitizer
# build's tests, a bounded fuzz run, deployment builds against a second host of another layout and ABI, the
# packages built twice elsewhere, compared byte for byte, then those packages checked and used where they are
# installed (test-package's cases, without building the same packages a third time).
test: deps test-plain test-clang test-asan test-fuzz test-other-host test-reproduced-packages

test-plain: deps
	cmake --preset default
	cmake --build --preset default
	ctest --preset default

test-clang: deps
	cmake --preset clang
	cmake --build --preset clang

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

test-fuzz: deps
	cmake --preset fuzz -DDRAVEL_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset fuzz
	ctest --preset fuzz

test-other-host: deps
	tools/test-other-host.sh build/other-host

# The packages of a stand-in build, each format from a tree of its layout: Debian's in build/package-deb/packages,
# RPM in build/package-rpm/packages, the .tar.gz in build/package-tgz/packages.
PACKAGE_FORMATS = deb rpm tgz
package: deps
	for format in $(PACKAGE_FORMATS); do cmake --preset package-$$format && cmake --build --preset package-$$format --target package || exit 1; done

# The packages checked (lintian, rpmlint) and used where they are installed: a clean Debian root, an RPM root,
# the unpacked .tar.gz.
test-package: package
	tools/test-packages.sh build

# test-package's cases, on the packages of the reproducible build's first tree: the same presets and commands as
# make package, and the same bytes wherever they are built, as test-reproducible has just shown.
test-reproduced-packages: test-reproducible
	tools/test-packages.sh build/reproducible/first/build

# The packages of two clones of the work tree's state, in other folders, at other times, under another time
# zone, locale, umask and host name: identical, or the files named and diffoscope's report.
test-reproducible: deps
	tools/test-reproducible.sh build/reproducible

# Cross builds for the targets of tests/cross/targets.tsv, their tests under qemu-user; a summary line per target.
test-cross: deps
	tools/test-cross.sh build/cross

# 64-bit Windows: a mingw-w64 build, its tests under Wine; one summary line.
test-windows: deps
	tools/test-windows.sh build/windows-test

# Records the ABI of the default build's libDravel.so as the baseline that the tests compare with.
abi-baseline: deps
	cmake --preset default
	cmake --build --preset default --target abi-baseline

test-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan

demo: deps
	cmake --preset default
	cmake --build --preset default
	tools/run-demo.sh build/default

soak: deps
	cmake --preset release
	cmake --build --preset release
	tools/run-soak.sh build/release

bench: deps
	cmake --preset release
	cmake --build --preset release
	tools/run-bench.sh build/release

clean:
	rm -rf build
