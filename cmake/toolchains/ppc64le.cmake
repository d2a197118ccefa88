# Cross build for POWER, little-endian, with Debian's g++-powerpc64le-linux-gnu; tests run under qemu-ppc64le.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(dravel_triple powerpc64le-linux-gnu)
set(dravel_qemu ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
