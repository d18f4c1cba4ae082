# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 multiarch packages;
# tests then run under qemu-aarch64-static (./test --arm64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Headers of the -dev packages are shared under /usr/include; libraries and .pc files come from
# the arm64 folders only.
set(CMAKE_FIND_ROOT_PATH /usr/lib/aarch64-linux-gnu /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Test binaries run through the emulator on the arm64 multiarch loader and libraries in /lib.
# (Not the cross toolchain's own /usr/aarch64-linux-gnu: its loader with the multiarch libc
# hangs in the first pthread_create.)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /)
