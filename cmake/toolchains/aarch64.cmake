# Cross build for 64-bit ARM, with Debian's g++-aarch64-linux-gnu; tests run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(dravel_triple aarch64-linux-gnu)
set(dravel_qemu aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
