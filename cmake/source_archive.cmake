# Packs the program's source into ARCHIVE (a .tar.gz holding one folder, FOLDER), so that it
# comes with the program: the files git tracks in SOURCE_DIR, or, from a source tree without
# git, the project's own files and folders. Run as `cmake -DSOURCE_DIR=... -DARCHIVE=...
# -DFOLDER=... -P source_archive.cmake`.
foreach(setting SOURCE_DIR ARCHIVE FOLDER)
    if(NOT ${setting})
        message(FATAL_ERROR "source_archive.cmake needs -D${setting}=...")
    endif()
endforeach()

execute_process(COMMAND git -C ${SOURCE_DIR} ls-files
                OUTPUT_VARIABLE tracked RESULT_VARIABLE status ERROR_QUIET)
if(status EQUAL 0 AND tracked)
    string(REPLACE "\n" ";" files "${tracked}")
else()
    file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
         ${SOURCE_DIR}/[A-Z]*.md ${SOURCE_DIR}/LICENSE ${SOURCE_DIR}/CMakeLists.txt
         ${SOURCE_DIR}/.ci/* ${SOURCE_DIR}/app/* ${SOURCE_DIR}/bench/* ${SOURCE_DIR}/cli/*
         ${SOURCE_DIR}/cmake/* ${SOURCE_DIR}/data/* ${SOURCE_DIR}/docs/* ${SOURCE_DIR}/engine/*
         ${SOURCE_DIR}/form/* ${SOURCE_DIR}/fuzz/* ${SOURCE_DIR}/packaging/*
         ${SOURCE_DIR}/scripts/* ${SOURCE_DIR}/tests/* ${SOURCE_DIR}/win32/*
         ${SOURCE_DIR}/window/*)
endif()

# The files are laid out under FOLDER in a staging folder beside the archive, then packed.
get_filename_component(stagingRoot ${ARCHIVE} DIRECTORY)
set(staging ${stagingRoot}/source-staging)
file(REMOVE_RECURSE ${staging})
foreach(file IN LISTS files)
    if(file STREQUAL "" OR NOT EXISTS ${SOURCE_DIR}/${file} OR IS_DIRECTORY ${SOURCE_DIR}/${file})
        continue()
    endif()
    get_filename_component(folder ${file} DIRECTORY)
    file(COPY ${SOURCE_DIR}/${file} DESTINATION ${staging}/${FOLDER}/${folder})
endforeach()
# Packed with a fixed time and compressed by gzip -n, so that the same source gives the same
# archive (gzip then stores no time stamp of its own).
if(NOT ARCHIVE MATCHES "\\.tar\\.gz$")
    message(FATAL_ERROR "ARCHIVE must end in .tar.gz")
endif()
string(REGEX REPLACE "\\.gz$" "" tarFile ${ARCHIVE})
file(REMOVE ${ARCHIVE} ${tarFile})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${tarFile} --format=gnutar --mtime=2000-01-01
                        -- ${FOLDER}
                WORKING_DIRECTORY ${staging} RESULT_VARIABLE status)
if(status EQUAL 0)
    execute_process(COMMAND gzip -9nf ${tarFile} RESULT_VARIABLE status)
endif()
file(REMOVE_RECURSE ${staging})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not pack the source into ${ARCHIVE}")
endif()
