# Shared build helpers: dependency lookup, warnings for our own targets, test registration and
# the asset generators' build step.

macro(lv_find_dependencies)
    find_package(PkgConfig REQUIRED)
    find_package(SDL2 REQUIRED CONFIG)
    pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET GLOBAL SDL2_image)
    pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET GLOBAL SDL2_mixer)
    pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET GLOBAL freetype2)
    pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET GLOBAL glesv2)
    find_package(nlohmann_json REQUIRED)
    find_package(pugixml REQUIRED)
    find_package(Threads REQUIRED)
    if(LV_BUILD_TESTS)
        find_package(GTest REQUIRED)
    endif()
    if(LV_BUILD_BENCH)
        find_package(benchmark REQUIRED)
    endif()
endmacro()

# The sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer on every target, each report
# fatal. GCC's "undefined" leaves out float-to-int conversions out of range (a NaN or 1e10 read from
# a file into an int), so that check is added by name where the compiler has it.
macro(lv_sanitize_everything)
    set(_lv_ub undefined)
    include(CheckCXXCompilerFlag)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=float-cast-overflow)
    check_cxx_compiler_flag(-fsanitize=float-cast-overflow LV_HAS_FLOAT_CAST_OVERFLOW)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(LV_HAS_FLOAT_CAST_OVERFLOW)
        string(APPEND _lv_ub ",float-cast-overflow")
    endif()
    add_compile_options(-fsanitize=address,${_lv_ub} -fno-sanitize-recover=${_lv_ub}
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,${_lv_ub})
endmacro()

# Warnings as errors for our own code only; dependencies come in as system headers. A function
# that hides a virtual one of its base under the same name is an error too.
# GCC 12 reports -Wrestrict inside libstdc++'s string code at -O2 for correct callers (a known
# false positive, worse under the sanitizers), so that one warning stays a warning (clang, which
# builds the fuzz targets, has no such warning).
function(lv_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wshadow
                           -Wnon-virtual-dtor -Woverloaded-virtual -Wno-unused-parameter
                           $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict>)
endfunction()

# A static library of ours: lv_library(NAME SOURCES ... [DEPS ...])
function(lv_library name)
    cmake_parse_arguments(L "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${L_DEPS})
    lv_warnings(${name})
endfunction()

# A GoogleTest binary run by CTest.
#   lv_test(NAME SOURCES ... LIBS ... [GL] [JVM] [ENV VAR=VALUE ...])
# GL: opens an offscreen GL context (Mesa's software driver leaks and is unloaded before the
#     leak check, so leak detection is off for these).
# JVM: starts a JVM in-process; its own allocations are suppressed for LeakSanitizer.
# A cross build leaves out the GL tests: under user-mode emulation Mesa's software driver draws
# at a crawl, and the native build holds the pixel checks.
function(lv_test name)
    cmake_parse_arguments(T "GL;JVM" "" "SOURCES;LIBS;ENV" ${ARGN})
    if(T_GL AND CMAKE_CROSSCOMPILING)
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    lv_warnings(${name})
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set(env "LV_ASSETS=${CMAKE_BINARY_DIR}/assets" "SDL_AUDIODRIVER=dummy"
            "SDL_VIDEODRIVER=offscreen" "LV_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
            "LV_BINARY_DIR=${CMAKE_BINARY_DIR}")
    set(asan "abort_on_error=0:strict_string_checks=1")
    if(T_GL)
        string(APPEND asan ":detect_leaks=0")
    endif()
    if(T_JVM)
        # The JVM installs its own SIGSEGV handler for safepoints and null checks.
        string(APPEND asan ":handle_segv=0:allow_user_segv_handler=1")
        list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp")
    endif()
    list(APPEND env "ASAN_OPTIONS=${asan}" "UBSAN_OPTIONS=print_stacktrace=1" ${T_ENV})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900)
    lv_test_defaults(${name} "${env}")
endfunction()

# A test binary run directly, not by CTest, finds what CTest would hand it: the environment
# CTest sets is compiled in as its defaults (a variable already set wins), with the runner of
# this build whether or not the test names it, and the sanitizers' options also as the
# sanitizers' own default-option hooks (they are read before any code of ours runs).
function(lv_test_defaults name env)
    set(runner "$<$<TARGET_EXISTS:lumivale>:$<TARGET_FILE:lumivale>>")
    set(lines "")
    set(hooks "")
    foreach(entry IN LISTS env)
        string(FIND "${entry}" "=" eq)
        string(SUBSTRING "${entry}" 0 ${eq} var)
        math(EXPR from "${eq} + 1")
        string(SUBSTRING "${entry}" ${from} -1 value)
        if(var MATCHES "^(ASAN|LSAN|UBSAN)_OPTIONS$")
            string(TOLOWER "${CMAKE_MATCH_1}" sanitizer)
            string(APPEND hooks "extern \"C\" const char* __${sanitizer}_default_options() {\n"
                                "    return \"${value}\";\n}\n")
            # and for the programs the test runs (the runner), which read the environment.
            string(APPEND lines "        setenv(\"${var}\", \"${value}\", 0);\n")
        elseif(var STREQUAL "LV_RUNNER")
            set(runner "${value}")
        else()
            string(APPEND lines "        setenv(\"${var}\", \"${value}\", 0);\n")
        endif()
    endforeach()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}_defaults.cpp)
    file(GENERATE OUTPUT ${file} CONTENT "// Made by the build (lv_test_defaults): what CTest sets for ${name}.
#include <cstdlib>

namespace {

struct Defaults {
    Defaults() {
${lines}        const char* runner = \"${runner}\";
        if (*runner) setenv(\"LV_RUNNER\", runner, 0);
    }
} defaults;

}  // namespace

${hooks}")
    target_sources(${name} PRIVATE ${file})
endfunction()

# lv_generator(TARGET COMMAND cmd args... DEPENDS inputs... COMMENT text
#              LISTER program | MANIFEST name-in-assets)
# runs a generator when its inputs change or when a file it made has gone from the asset folder,
# and adds it to lv_assets (a target the caller made). A stamp file marks the last run, so no
# list of outputs is kept in CMake (names with blanks break CMake's output lists); instead, after
# each run, the names it made (`LISTER --list`, or its own manifest) go into a list file that a
# step of every build checks against the folder (tools/generated_files.cmake; the re-check
# relies on Ninja re-stating the step's mark, which the presets' generator does).
function(lv_generator target)
    cmake_parse_arguments(G "" "COMMENT;LISTER;MANIFEST" "COMMAND;DEPENDS" ${ARGN})
    set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/generated_files.cmake)
    set(assets ${CMAKE_BINARY_DIR}/assets)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
    set(list ${CMAKE_CURRENT_BINARY_DIR}/${target}.files)
    set(mark ${CMAKE_CURRENT_BINARY_DIR}/${target}.missing)
    set(always ${CMAKE_CURRENT_BINARY_DIR}/${target}.check)
    if(G_LISTER)
        set(how -DLISTER=${G_LISTER})
    else()
        set(how -DMANIFEST=${G_MANIFEST})
    endif()
    # Runs every build (its output never exists); touches the mark only when a file is missing.
    add_custom_command(
        OUTPUT ${always}
        BYPRODUCTS ${mark}
        COMMAND ${CMAKE_COMMAND} -DMODE=check -DLIST=${list} -DDIR=${assets} -DMARK=${mark}
                -P ${script}
        VERBATIM)
    set_source_files_properties(${always} PROPERTIES SYMBOLIC TRUE)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${G_COMMAND}
        COMMAND ${CMAKE_COMMAND} -DMODE=list -DLIST=${list} -DDIR=${assets} ${how} -P ${script}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${G_DEPENDS} ${mark} ${script}
        COMMENT "${G_COMMENT}"
        VERBATIM)
    add_custom_target(${target} DEPENDS ${stamp} ${always})
    add_dependencies(lv_assets ${target})
endfunction()

# Compiles Java SOURCES into a class folder OUT (a folder rather than a jar: the VM then reads no
# archive, whose native buffers it would still hold at exit), behind a custom target TARGET.
function(lv_java_classes target)
    cmake_parse_arguments(J "" "OUT;COMMENT" "SOURCES" ${ARGN})
    add_custom_command(OUTPUT ${J_OUT}.stamp
                       COMMAND ${CMAKE_COMMAND} -E rm -rf ${J_OUT}
                       COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -Xlint:all -Werror
                               -d ${J_OUT} ${J_SOURCES}
                       COMMAND ${CMAKE_COMMAND} -E touch ${J_OUT}.stamp
                       DEPENDS ${J_SOURCES}
                       COMMENT "${J_COMMENT}")
    add_custom_target(${target} DEPENDS ${J_OUT}.stamp)
endfunction()

# A libFuzzer target of the fuzz build and its CTest run:
#   lv_fuzz_target(NAME SOURCES ... [LIBS ...] CORPUS folder RUNS n [ENV VAR=VALUE ...])
# SOURCES are the harness and the tree's own files it needs, compiled here with coverage and the
# sanitizers rather than linked from the engine's libraries, so that the fuzz build compiles only
# what the parsers use. The test replays the seed corpus, then tries inputs from a fixed seed up
# to RUNS in all, so that a run repeats; new inputs go to a scratch folder, never to the seeds.
function(lv_fuzz_target name)
    cmake_parse_arguments(F "" "CORPUS;RUNS" "SOURCES;LIBS;ENV" ${ARGN})
    # libstdc++'s own checks as well (an index past the end of a string or vector).
    set(flags -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
              -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
    add_executable(${name} ${F_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${flags})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    lv_warnings(${name})
    # clang warns of a stored field nobody reads yet, which GCC, the tree's compiler, lets pass.
    target_compile_options(${name} PRIVATE -Wno-unused-private-field)
    set(scratch ${CMAKE_CURRENT_BINARY_DIR}/scratch/${name})
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DCORPUS=${F_CORPUS}
                     -DSCRATCH=${scratch} -DRUNS=${F_RUNS} -P ${PROJECT_SOURCE_DIR}/fuzz/run.cmake)
    set(env ASAN_OPTIONS=strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1 ${F_ENV})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${env}")
endfunction()

# One game on every processor: the trace of a run is the same bytes on x86-64, ARM and in a
# browser. GCC fuses a*b+c into one multiply-add (a single rounding) wherever the target has the
# instruction, as arm64 does, and clang does so within an expression; either changes positions,
# scales and times at the last bit. Every product and sum is rounded on its own, everywhere.
macro(lv_same_arithmetic)
    add_compile_options(-ffp-contract=off)
endmacro()

# A cross build's asset folder: the one a native build generated (LV_HOST_ASSETS), linked in as
# <build>/assets, where the runner and the tests look. Beside it, emulator.txt holds the command
# that runs the build's programs on this machine (one word a line) for the trace comparison.
function(lv_cross_build)
    set(LV_HOST_ASSETS "" CACHE PATH "The asset folder of a native build of this tree")
    if(NOT IS_DIRECTORY "${LV_HOST_ASSETS}")
        message(FATAL_ERROR "LV_HOST_ASSETS (${LV_HOST_ASSETS}) is no asset folder: build the "
                            "native test preset first (it generates build-test/assets)")
    endif()
    file(CREATE_LINK ${LV_HOST_ASSETS} ${CMAKE_BINARY_DIR}/assets SYMBOLIC)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "\n" words)
    file(WRITE ${CMAKE_BINARY_DIR}/emulator.txt "${words}\n")
endfunction()
