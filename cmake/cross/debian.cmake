# The part the phone processors' toolchain files share: Debian's cross compiler for
# LV_CROSS_TRIPLE and its multiarch libraries (apt-get install libsdl2-dev:arm64 ... puts them in
# /usr/lib/<triple> beside the build machine's own), or a sysroot holding the same tree
# (LV_CROSS_SYSROOT) where the multiarch packages cannot be installed. Programs of the build run
# under user-mode emulation, named explicitly: CTest's tests and the trace comparison call
# "qemu-<cpu>-static -L <sysroot>", which needs no binfmt registration.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${LV_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LV_CROSS_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${LV_CROSS_TRIPLE})

set(LV_CROSS_SYSROOT "" CACHE PATH "A sysroot for the cross build (empty: the multiarch packages)")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LV_CROSS_SYSROOT)
if(LV_CROSS_SYSROOT)
    set(CMAKE_SYSROOT ${LV_CROSS_SYSROOT})
    set(CMAKE_FIND_ROOT_PATH ${LV_CROSS_SYSROOT})
    set(ENV{PKG_CONFIG_SYSROOT_DIR} ${LV_CROSS_SYSROOT})
    set(_lv_root ${LV_CROSS_SYSROOT})
else()
    set(_lv_root /)
endif()
# pkg-config sees the target's .pc files only, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR}
    ${LV_CROSS_SYSROOT}/usr/lib/${LV_CROSS_TRIPLE}/pkgconfig:${LV_CROSS_SYSROOT}/usr/share/pkgconfig)
# Programs (javac, the emulator) are the build machine's; headers and libraries come from the
# sysroot when there is one, and from the multiarch folders of / otherwise.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LV_CROSS_QEMU} -L ${_lv_root})
