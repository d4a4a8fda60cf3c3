# One fuzz target's CTest run: the seed corpus, then RUNS inputs from a fixed seed, new inputs
# kept in a scratch folder emptied first, so every run is the same run.
#   cmake -DFUZZER=exe -DCORPUS=dir -DSCRATCH=dir -DRUNS=n -P run.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/new)
execute_process(
    COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -timeout=10 -print_final_stats=1
            -artifact_prefix=${SCRATCH}/ ${SCRATCH}/new ${CORPUS}
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${rc}); the input that did it is in ${SCRATCH}")
endif()
