# The installed layout on Windows, as the zip and the installer hold it: everything in one
# folder, since the window finds search.avi and help.txt beside logpellmark.exe. Text files
# get CR LF, and a UTF-8 mark where they are not plain ASCII, so that Notepad of every Windows
# shows them right.

# write_windows_text(OUTPUT SOURCE...): the sources, a blank line between them, for Windows.
function(write_windows_text output)
    set(text "")
    foreach(source IN LISTS ARGN)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
        file(READ ${source} part)
        if(NOT text STREQUAL "")
            string(APPEND text "\n")
        endif()
        string(APPEND text "${part}")
    endforeach()
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${output}.new "${text}")
    file(READ ${output}.new hex HEX)
    if(hex MATCHES "^([0-9a-f][0-9a-f])*[89a-f][0-9a-f]")
        string(ASCII 239 187 191 byteOrderMark)
        file(WRITE ${output}.new "${byteOrderMark}${text}")
    endif()
    configure_file(${output}.new ${output} COPYONLY)
endfunction()

set(windowsText ${CMAKE_CURRENT_BINARY_DIR}/windows)
write_windows_text(${windowsText}/help.txt ${PROJECT_SOURCE_DIR}/data/help.txt)
configure_file(README-windows.txt.in ${windowsText}/README.txt.in @ONLY)
write_windows_text(${windowsText}/README.txt ${windowsText}/README.txt.in)
# Our licence, then those of what the programs hold (CLI11, the GCC and mingw-w64 runtimes).
write_windows_text(${windowsText}/LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE
                   ${CMAKE_CURRENT_SOURCE_DIR}/copyright)

install(TARGETS logpellmark logpellmark-cli RUNTIME DESTINATION .)
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/search.avi ${windowsText}/help.txt
              ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${LOGPELLMARK_SOURCE_ARCHIVE}
              ${windowsText}/README.txt ${windowsText}/LICENSE.txt
        DESTINATION .)
