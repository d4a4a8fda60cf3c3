# One fuzz target's CTest run: the seed corpus, then RUNS inputs from a fixed seed, new inputs
# kept in a scratch folder emptied first, so every run is the same run.
#   cmake -DFUZZER=exe -DCORPUS=dir -DSCRATCH=dir -DRUNS=n -P run.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/new)
# Addresses feed libFuzzer's comparison hints too: without address randomisation, where the system
# allows turning it off, two runs try exactly the same inputs.
set(same_addresses)
execute_process(COMMAND setarch -R true RESULT_VARIABLE no_aslr OUTPUT_QUIET ERROR_QUIET)
if(no_aslr EQUAL 0)
    set(same_addresses setarch -R)
endif()
execute_process(
    COMMAND ${same_addresses} ${FUZZER} -runs=${RUNS} -seed=1 -timeout=10 -print_final_stats=1
            -dict=${CMAKE_CURRENT_LIST_DIR}/edges.dict -artifact_prefix=${SCRATCH}/
            ${SCRATCH}/new ${CORPUS}
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${rc}), see above; an input that crashed it is kept "
                        "in ${SCRATCH} as crash-* (replay: ${FUZZER} FILE)")
endif()
