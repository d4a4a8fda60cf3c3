# Run by the build (cmake -P) around each asset generator, so that a generated file deleted by
# hand comes back on the next build; a stamp alone only notices changed inputs.
#   MODE=check: touches MARK when LIST (the generator's files, one name a line, relative to DIR)
#       is missing or names a file DIR lacks, or when MARK does not exist; otherwise leaves MARK
#       alone. The generator's stamp depends on MARK, and Ninja re-stats MARK after this step,
#       so the generator runs again only when MARK was touched.
#   MODE=list: after a run, writes LIST from the names `LISTER --list` prints, or from the
#       generator's own manifest MANIFEST (relative to DIR, and listed itself).
# Names are read a line at a time, so names with blanks work.
cmake_minimum_required(VERSION 3.25)

if(MODE STREQUAL "check")
    set(missing "")
    if(NOT EXISTS "${MARK}")
        set(missing "no mark yet")
    elseif(NOT EXISTS "${LIST}")
        set(missing "no list of generated files")
    else()
        file(STRINGS "${LIST}" names)
        foreach(name IN LISTS names)
            if(NOT name STREQUAL "" AND NOT EXISTS "${DIR}/${name}")
                set(missing "${name}")
                break()
            endif()
        endforeach()
    endif()
    if(missing)
        message(STATUS "Generated files out of date (${missing}): generating again")
        file(TOUCH "${MARK}")
    endif()
elseif(MODE STREQUAL "list")
    if(LISTER)
        # Under the sanitizer build the generator's caches would read as leaks.
        set(ENV{ASAN_OPTIONS} "detect_leaks=0")
        execute_process(COMMAND "${LISTER}" --list OUTPUT_FILE "${LIST}" RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0)
            message(FATAL_ERROR "${LISTER} --list failed: ${rc}")
        endif()
    else()
        file(READ "${DIR}/${MANIFEST}" names)
        file(WRITE "${LIST}" "${names}${MANIFEST}\n")
    endif()
else()
    message(FATAL_ERROR "generated_files.cmake: MODE must be check or list")
endif()
