# What the toolchain files share: Debian's cross compiler for the target named by dravel_triple
# (g++-<triple>), with its own target libraries in /usr/<triple>; what it builds runs under
# qemu-<dravel_qemu> from qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${dravel_triple}-gcc)
set(CMAKE_CXX_COMPILER ${dravel_triple}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${dravel_triple})
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${dravel_qemu} -L /usr/${dravel_triple})
set(CMAKE_FIND_ROOT_PATH /usr/${dravel_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
