# Cross build for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu; its
# programs run on this machine under qemu-aarch64 (Debian's qemu-user), with
# the ARM64 C and C++ libraries of the cross toolchain's own folder.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(TILEFALL_TARGET_ROOT /usr/aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries, headers and packages only from the target's folder, never the
# build machine's /usr/include or /usr/lib.
set(CMAKE_FIND_ROOT_PATH ${TILEFALL_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(TILEFALL_QEMU qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TILEFALL_QEMU} -L ${TILEFALL_TARGET_ROOT})

# Debian's cross compilers also search the build machine's /usr/include (for
# multiarch -dev packages); headers come from the cross toolchain and from
# folders the build names instead.
set(CMAKE_C_FLAGS_INIT "-isysroot ${TILEFALL_TARGET_ROOT}")
set(CMAKE_CXX_FLAGS_INIT "-isysroot ${TILEFALL_TARGET_ROOT}")
