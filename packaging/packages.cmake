# The packages CPack makes of the installed layout: logpellmark_VERSION_amd64.deb on Linux;
# logpellmark-VERSION-win64.zip and logpellmark-VERSION-win64-setup.exe in the Windows build.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME logpellmark)
set(CPACK_PACKAGE_VENDOR "The Log Pellmark developers")
set(CPACK_PACKAGE_CONTACT ${LOGPELLMARK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "extract chosen stations from UI-View APRS logs")
# The Debian description's lines stay within 80 columns with the space it puts before each.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "UI-View logs every APRS report it receives: a busy day is hundreds of\n"
    "thousands of records. Log Pellmark reads one such log and writes a much\n"
    "shorter one holding only the stations named with call-sign patterns\n"
    "(DL1ABC*, *-9), optionally from a chosen day on, and only the reports that\n"
    "put a station on a map: positions, raw GPS, weather and Mic-E. The records\n"
    "are copied unchanged, so the new log can be replayed in UI-View.\n"
    "\n"
    "The package holds the window, logpellmark, and the command-line companion,\n"
    "logpellmark-cli.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
    set(CPACK_GENERATOR ZIP NSIS)
    set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/windows/LICENSE.txt)
    # File names per generator: see windows_package_names.cmake.
    set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/windows_package_names.cmake)

    # The installer: into Program Files, a Start-menu entry for the window, an uninstaller
    # that removes what was installed, and an entry under installed programs.
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    set(CPACK_PACKAGE_INSTALL_DIRECTORY "Log Pellmark")
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Log Pellmark")
    set(CPACK_NSIS_PACKAGE_NAME "Log Pellmark")
    set(CPACK_NSIS_DISPLAY_NAME "Log Pellmark")
    set(CPACK_PACKAGE_EXECUTABLES logpellmark "Log Pellmark")
    set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
    set(CPACK_NSIS_INSTALLED_ICON_NAME logpellmark.exe)
    set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/win32/logpellmark.ico)
    set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/win32/logpellmark.ico)
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
    set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
    # Its last page offers to start the window.
    set(CPACK_NSIS_MUI_FINISHPAGE_RUN logpellmark.exe)
    # A page of components, of which the one optional puts the companion on the user's PATH;
    # and the publisher's key taken away with the program's (windows_installer.nsh).
    set(CPACK_NSIS_PAGE_COMPONENTS "!insertmacro MUI_PAGE_COMPONENTS")
    set(installerScript ${CMAKE_CURRENT_BINARY_DIR}/windows/installer.nsh)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows_installer.nsh ${installerScript} @ONLY)
    set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Call un.LogPellmarkRemoveFromPath")
    # A 64-bit installer for 64-bit programs: it writes to the 64-bit Program Files and
    # registry as it is, and runs where the programs run (a 64-bit-only wine too).
    set(CPACK_NSIS_DEFINES "Target amd64-unicode\n!include \"${installerScript}\"")
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # --time-zone reads IANA zone names from the system's zone data.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS tzdata)
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
endif()

include(CPack)
