# The benchmark's window driver: one Open in the real main window, started from a script.
find_package(CLI11 CONFIG REQUIRED)
add_executable(logpellmark-window-bench ${CMAKE_CURRENT_LIST_DIR}/window_driver.cpp)
target_link_libraries(logpellmark-window-bench PRIVATE window CLI11::CLI11 logpellmark_build_flags)
