# Cross build for 32-bit ARM phones (armhf: ARMv7 with hardware floating point, the ABI of
# Debian's armhf) with Debian's cross compiler (crossbuild-essential-armhf); the rest is in
# debian.cmake.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(LV_CROSS_TRIPLE arm-linux-gnueabihf)
set(LV_CROSS_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/debian.cmake)
