# Build tools that run while building (the icon and clip generators). In a cross build they are
# compiled for the build host with its own compiler, so that building never needs wine.
#
# add_host_tool(NAME SOURCE) sets NAME_COMMAND (what to run) and NAME_DEPENDS (what a custom
# command that runs it depends on).
if(CMAKE_CROSSCOMPILING)
    find_program(LOGPELLMARK_HOST_CXX NAMES c++ g++ clang++ REQUIRED
                 DOC "The build host's C++ compiler, for the build tools")
endif()

function(add_host_tool name source)
    if(NOT CMAKE_CROSSCOMPILING)
        add_executable(${name} ${source})
        target_link_libraries(${name} PRIVATE logpellmark_build_flags)
        # Build tools stay out of the programs' folder.
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        set(${name}_COMMAND ${name} PARENT_SCOPE)
        set(${name}_DEPENDS ${name} PARENT_SCOPE)
        return()
    endif()
    set(tool ${CMAKE_CURRENT_BINARY_DIR}/host/${name})
    add_custom_command(
        OUTPUT ${tool}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/host
        COMMAND ${LOGPELLMARK_HOST_CXX} -std=c++20 -O2 -o ${tool} ${source}
        DEPENDS ${source}
        COMMENT "Compiling ${name} for the build host"
        VERBATIM
    )
    set(${name}_COMMAND ${tool} PARENT_SCOPE)
    set(${name}_DEPENDS ${tool} PARENT_SCOPE)
endfunction()
