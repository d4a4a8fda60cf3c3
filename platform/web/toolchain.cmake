# The web build's toolchain: emscripten's own CMake platform, with the libraries that
# platform/web/build_libraries.sh built into LV_WEB_LIBS as the only place to find packages.
# Exceptions stay on: the engine catches the JSON parser's errors (a corrupt store reads as
# defaults), which emscripten's default build would turn into an abort.
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE LV_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE)
include(${LV_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LV_WEB_LIBS)
if(NOT LV_WEB_LIBS)
    message(FATAL_ERROR "LV_WEB_LIBS (the folder of the web libraries) is not set")
endif()
# Ahead of the sysroot, whose SDL2 package stands for emscripten's download-only SDL port.
list(PREPEND CMAKE_FIND_ROOT_PATH ${LV_WEB_LIBS})
set(SDL2_DIR ${LV_WEB_LIBS}/lib/cmake/SDL2 CACHE PATH "SDL2 of the web libraries")
list(PREPEND CMAKE_PREFIX_PATH ${LV_WEB_LIBS})
set(ENV{PKG_CONFIG_LIBDIR} ${LV_WEB_LIBS}/lib/pkgconfig:${LV_WEB_LIBS}/share/pkgconfig)
# GCC-only warning switches of the house flags are left to GCC. Warnings are errors here too,
# clang's own included.
set(CMAKE_C_FLAGS_INIT "-fexceptions -Wno-unknown-warning-option")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -Wno-unknown-warning-option")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
