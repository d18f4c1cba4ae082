# Debian's clang with LLVM's libc++ (./test --clang), the compiler and library family phones build
# with. Debian's GoogleTest and Google Benchmark binaries are built for libstdc++, so GoogleTest is
# built from its sources in /usr/src/googletest inside the build and the benchmarks are left out.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -stdlib=libc++)
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-stdlib=libc++")
set(DRIVESIM_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build with this toolchain")
