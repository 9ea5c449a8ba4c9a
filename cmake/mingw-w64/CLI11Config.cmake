# CLI11 for the Windows cross build: the library is header-only, but its host package would
# put all of /usr/include on the include path; only its own folder is taken, copied here.
set(LOGPELLMARK_CLI11_HEADERS /usr/include/CLI CACHE PATH "CLI11 headers")
if(NOT TARGET CLI11::CLI11)
    if(NOT EXISTS ${LOGPELLMARK_CLI11_HEADERS}/CLI.hpp)
        set(CLI11_FOUND FALSE)
        set(CLI11_NOT_FOUND_MESSAGE "no CLI11 headers in ${LOGPELLMARK_CLI11_HEADERS} (libcli11-dev)")
        return()
    endif()
    file(COPY ${LOGPELLMARK_CLI11_HEADERS} DESTINATION ${CMAKE_BINARY_DIR}/cli11/include)
    add_library(CLI11::CLI11 INTERFACE IMPORTED)
    set_target_properties(CLI11::CLI11 PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/cli11/include)
endif()
set(CLI11_FOUND TRUE)
