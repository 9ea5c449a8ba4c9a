# The installed layout on Linux, as the Debian package holds it: the programs in bin/, their
# clip and help text in share/logpellmark/, and what a desktop and a shell look for.
set(LOGPELLMARK_DATA_DIR ${CMAKE_INSTALL_DATADIR}/logpellmark)
set(LOGPELLMARK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/logpellmark)

install(TARGETS logpellmark-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES logpellmark-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME logpellmark-cli)

# Manual pages are made from the programs' own --help and --version, with the sections --help
# does not hold added from NAME.h2m; dated by the release, not by the day of the build.
find_program(LOGPELLMARK_HELP2MAN help2man)
if(NOT LOGPELLMARK_HELP2MAN)
    message(WARNING "help2man is missing: the manual pages are not made or installed")
endif()
set(manualPages)
function(logpellmark_manual_page program summary)
    if(NOT LOGPELLMARK_HELP2MAN)
        return()
    endif()
    set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${program}.1)
    add_custom_command(
        OUTPUT ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
        COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${LOGPELLMARK_RELEASE_EPOCH}
                ASAN_OPTIONS=detect_leaks=0
                ${LOGPELLMARK_HELP2MAN} --no-info --section=1 --name=${summary}
                --include=${CMAKE_CURRENT_SOURCE_DIR}/${program}.h2m --output=${page}
                $<TARGET_FILE:${program}>
        COMMAND gzip -9nf ${page}
        DEPENDS ${program} ${CMAKE_CURRENT_SOURCE_DIR}/${program}.h2m
        COMMENT "Making the manual page of ${program}"
        VERBATIM
    )
    set(manualPages ${manualPages} ${page}.gz PARENT_SCOPE)
endfunction()
logpellmark_manual_page(logpellmark-cli "extract chosen stations' records from a UI-View APRS log")

# The Debian changelog, packed as Debian wants it: no name or time in the gzip header.
set(packedChangelog ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
    OUTPUT ${packedChangelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/doc
    COMMAND ${CMAKE_COMMAND} -E copy ${LOGPELLMARK_DEBIAN_CHANGELOG} ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog
    COMMAND gzip -9nf ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog
    DEPENDS ${LOGPELLMARK_DEBIAN_CHANGELOG}
    VERBATIM
)
install(FILES copyright ${packedChangelog} DESTINATION ${LOGPELLMARK_DOC_DIR})

if(LOGPELLMARK_WINDOW)
    install(TARGETS logpellmark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/search.avi ${PROJECT_SOURCE_DIR}/data/help.txt
                  ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${LOGPELLMARK_SOURCE_ARCHIVE}
            DESTINATION ${LOGPELLMARK_DATA_DIR})
    logpellmark_manual_page(logpellmark "open the Log Pellmark window")

    # The desktop entry and what software centres show, under the application's id.
    set(appId org.logpellmark.LogPellmark)
    install(FILES ${appId}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    configure_file(${appId}.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${appId}.metainfo.xml
                   @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${appId}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # The window's icon, drawn by the window's own code at the hicolor theme's sizes.
    find_package(Qt6 REQUIRED COMPONENTS Gui)
    add_executable(make_icon_images ${PROJECT_SOURCE_DIR}/window/make_icon_images.cpp
                                    ${PROJECT_SOURCE_DIR}/window/window_icon.cpp)
    target_include_directories(make_icon_images PRIVATE ${PROJECT_SOURCE_DIR}/window)
    target_link_libraries(make_icon_images PRIVATE Qt6::Gui logpellmark_build_flags)
    set(iconFolder ${CMAKE_CURRENT_BINARY_DIR}/hicolor)
    set(iconStamp ${CMAKE_CURRENT_BINARY_DIR}/hicolor.stamp)
    add_custom_command(
        OUTPUT ${iconStamp}
        COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                $<TARGET_FILE:make_icon_images> ${iconFolder}
        COMMAND ${CMAKE_COMMAND} -E touch ${iconStamp}
        DEPENDS make_icon_images
        COMMENT "Drawing the icon files"
        VERBATIM
    )
    install(DIRECTORY ${iconFolder}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    add_custom_target(icon_images ALL DEPENDS ${iconStamp})
endif()

if(manualPages)
    install(FILES ${manualPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
add_custom_target(installed_documents ALL DEPENDS ${manualPages} ${packedChangelog})
