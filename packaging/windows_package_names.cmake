# Read by CPack once for each Windows package: each one's own file name. The zip unpacks into
# one folder named for the program and its version.
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_PACKAGE_FILE_NAME "LogPellmark-${CPACK_PACKAGE_VERSION}")
    set(CPACK_ARCHIVE_FILE_NAME "logpellmark-${CPACK_PACKAGE_VERSION}-win64")
elseif(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "logpellmark-${CPACK_PACKAGE_VERSION}-win64-setup")
endif()
