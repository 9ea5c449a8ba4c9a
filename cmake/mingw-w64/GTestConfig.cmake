# GoogleTest for the Windows cross build: Debian's libgtest-dev holds host libraries only,
# so the framework is built here from the sources it ships.
set(LOGPELLMARK_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
if(NOT TARGET GTest::gtest_main)
    if(NOT EXISTS ${LOGPELLMARK_GTEST_SOURCE}/CMakeLists.txt)
        set(GTest_FOUND FALSE)
        set(GTest_NOT_FOUND_MESSAGE "no GoogleTest sources in ${LOGPELLMARK_GTEST_SOURCE} (libgtest-dev)")
        return()
    endif()
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)
    add_subdirectory(${LOGPELLMARK_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # Optimising the framework across its files would only cost build time.
    set_target_properties(gtest gtest_main PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF
                                                      INTERPROCEDURAL_OPTIMIZATION_RELEASE OFF)
endif()
set(GTest_FOUND TRUE)
