# Each target installs what is missing (from Debian's packages), configures, builds and runs.
.PHONY: deps test test-plain test-asan test-tsan demo clean

deps:
	@tools/install-deps.sh

test: deps test-plain test-asan

test-plain:
	cmake --preset default
	cmake --build --preset default
	ctest --preset default

test-asan:
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

test-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan

demo: deps
	cmake --preset default
	cmake --build --preset default
	tools/run-demo.sh build/default

clean:
	rm -rf build
