# Cross build for IBM Z, big-endian, with Debian's g++-s390x-linux-gnu; tests run under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(dravel_triple s390x-linux-gnu)
set(dravel_qemu s390x)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
