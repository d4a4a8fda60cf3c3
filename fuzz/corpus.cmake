# Files the fuzz seeds under CORPUS/<target>/: every generated skeleton as its atlas, a line
# "----" and its JSON (the skeleton target's input), the atlases and particle lists alone, the
# scenarios, and the hand-written seeds of SEEDS/<target>/.
#   cmake -DGENERATED=dir -DSEEDS=dir -DSCENARIOS=dir -DCORPUS=dir -P corpus.cmake
include(${CMAKE_CURRENT_LIST_DIR}/hand_seeds.cmake)
lv_file_hand_seeds(skeleton atlas particles banner_height store script)

file(GLOB jsons ${GENERATED}/*.json)
foreach(json ${jsons})
    get_filename_component(name ${json} NAME_WE)
    file(READ ${GENERATED}/${name}.atlas atlas)
    file(READ ${json} text)
    file(WRITE ${CORPUS}/skeleton/${name} "${atlas}\n----\n${text}")
    file(COPY ${GENERATED}/${name}.atlas DESTINATION ${CORPUS}/atlas)
endforeach()
file(GLOB lists ${GENERATED}/*.plist)
file(GLOB scripts ${SCENARIOS}/*.txt)
if(NOT jsons OR NOT lists OR NOT scripts)
    message(FATAL_ERROR "no generated skeletons, particle lists or scenarios to seed from")
endif()
file(COPY ${lists} DESTINATION ${CORPUS}/particles)
file(COPY ${scripts} DESTINATION ${CORPUS}/script)
