# Each target installs what is missing (from Debian's packages), configures, builds and runs.
.PHONY: deps test test-plain test-clang test-asan test-fuzz test-other-host test-tsan demo soak bench clean

FUZZ_SECONDS ?= 60

deps:
	@tools/install-deps.sh

# The plain build's tests (JVM, C++, static checks), a warning-free clang build, then the AddressSanitizer
# build's tests, a bounded fuzz run, and deployment builds against a second host of another layout and ABI.
test: deps test-plain test-clang test-asan test-fuzz test-other-host

test-plain:
	cmake --preset default
	cmake --build --preset default
	ctest --preset default

test-clang:
	cmake --preset clang
	cmake --build --preset clang

test-asan:
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

test-fuzz:
	cmake --preset fuzz -DDRAVEL_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build --preset fuzz
	ctest --preset fuzz

test-other-host:
	tools/test-other-host.sh build/other-host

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
