# The benchmark's driver of the Win32 window: one Open in the real window, started from a script.
add_executable(logpellmark-win32-bench ${CMAKE_CURRENT_LIST_DIR}/win32_driver.cpp)
target_link_libraries(logpellmark-win32-bench PRIVATE win32_face logpellmark_build_flags)
target_link_options(logpellmark-win32-bench PRIVATE -municode)
