# Files the seeds of the decoder targets under CORPUS/<target>/: the generated pictures (PNG
# and JPEG), fonts and sounds (MP3) of GENERATED, the sounds no bigger than 20 kB (a seed's
# length bounds what the fuzzer tries, and every try decodes the whole file), and the
# hand-written seeds of SEEDS/<target>/.
#   cmake -DGENERATED=dir -DSEEDS=dir -DCORPUS=dir -P media_corpus.cmake
include(${CMAKE_CURRENT_LIST_DIR}/hand_seeds.cmake)
lv_file_hand_seeds(picture font sound)
file(GLOB pictures ${GENERATED}/*.png ${GENERATED}/*.jpg)
file(GLOB fonts ${GENERATED}/*.ttf ${GENERATED}/*.TTF)
file(GLOB all_sounds ${GENERATED}/*.mp3)
set(sounds)
foreach(sound ${all_sounds})
    file(SIZE ${sound} bytes)
    if(bytes LESS_EQUAL 20000)
        list(APPEND sounds ${sound})
    endif()
endforeach()
if(NOT pictures OR NOT fonts OR NOT sounds)
    message(FATAL_ERROR "no generated pictures, fonts or sounds to seed from")
endif()
file(COPY ${pictures} DESTINATION ${CORPUS}/picture)
file(COPY ${fonts} DESTINATION ${CORPUS}/font)
file(COPY ${sounds} DESTINATION ${CORPUS}/sound)
