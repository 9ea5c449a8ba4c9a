# The busy animation: its player and clip reader in the window library, and search.avi drawn by
# our own generator at build time and placed beside the programs.
target_sources(window PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/avi_clip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/clip_player.cpp
)

# A build tool, not a program to ship: it stays out of the programs' folder.
add_executable(make_search_clip ${CMAKE_CURRENT_LIST_DIR}/make_search_clip.cpp)
target_link_libraries(make_search_clip PRIVATE logpellmark_build_flags)
set_target_properties(make_search_clip PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})

set(LOGPELLMARK_SEARCH_CLIP ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/search.avi)
add_custom_command(
    OUTPUT ${LOGPELLMARK_SEARCH_CLIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    COMMAND make_search_clip ${LOGPELLMARK_SEARCH_CLIP}
    DEPENDS make_search_clip
    COMMENT "Drawing search.avi"
    VERBATIM
)
add_custom_target(search_clip DEPENDS ${LOGPELLMARK_SEARCH_CLIP})
add_dependencies(window search_clip)
