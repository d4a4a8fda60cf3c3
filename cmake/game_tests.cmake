# One test binary per *_test.cpp file of a game test folder, linked with the game and the game
# test fixture. Files named *_gl_test.cpp open an offscreen GL context.
function(lv_game_tests)
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(src ${_tests})
        get_filename_component(name ${src} NAME_WE)
        if(name MATCHES "_gl_test$")
            lv_test(${name} SOURCES ${src} LIBS lv_game_test_support lv_render_gl GL)
        else()
            lv_test(${name} SOURCES ${src} LIBS lv_game_test_support)
        endif()
    endforeach()
endfunction()
