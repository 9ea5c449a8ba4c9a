# Tests of the clip reader, the clip player and the generated search.avi, on Qt's offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

add_executable(clip_player_test ${CMAKE_CURRENT_LIST_DIR}/clip_player_test.cpp)
target_link_libraries(clip_player_test PRIVATE
    window engine Qt6::Widgets GTest::gtest_main logpellmark_build_flags)
target_compile_definitions(clip_player_test PRIVATE
    LOGPELLMARK_SEARCH_CLIP="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/search.avi")
add_dependencies(clip_player_test search_clip)
gtest_discover_tests(clip_player_test PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
