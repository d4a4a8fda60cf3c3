# The one step both corpus scripts begin with: a folder CORPUS/<target>/ for each target named,
# holding the hand-written seeds of SEEDS/<target>/ where there are any.
function(lv_file_hand_seeds)
    foreach(target ${ARGN})
        file(MAKE_DIRECTORY ${CORPUS}/${target})
        file(GLOB hand ${SEEDS}/${target}/*)
        if(hand)
            file(COPY ${hand} DESTINATION ${CORPUS}/${target})
        endif()
    endforeach()
endfunction()
