# Cross build for 64-bit ARM phones (arm64, aarch64) with Debian's cross compiler
# (crossbuild-essential-arm64); the rest is in debian.cmake.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(LV_CROSS_TRIPLE aarch64-linux-gnu)
set(LV_CROSS_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
