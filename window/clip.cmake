# The busy animation: its player and clip reader in the window library.
target_sources(window PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/avi_clip.cpp
    ${CMAKE_CURRENT_LIST_DIR}/clip_player.cpp
)

# search.avi itself is drawn in data/.
add_dependencies(window search_clip)
