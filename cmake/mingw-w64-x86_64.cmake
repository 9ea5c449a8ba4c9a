# Cross-builds the engine and logpellmark-cli for 64-bit Windows with Debian's mingw-w64,
# linked statically so that logpellmark-cli.exe runs without any DLL of its own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model: its libstdc++ is the whole library (the win32 model's lacks std::thread
# in GCC 12); both have a std::filesystem whose equivalent() compares volume and file index, as
# the same-file test of log and extract needs. winpthread is linked in with the rest.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB x86_64-w64-mingw32-gcc-ranlib-posix CACHE FILEPATH "Archive indexer")

# Libraries and headers of the target only: nothing of the host's /usr may leak in.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The GCC runtime, libstdc++ and winpthread go into the executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian ships GoogleTest as sources and CLI11 as host headers; these stand-ins make both
# usable here without letting the host's /usr/include into the build.
set(GTest_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-w64 CACHE PATH "GoogleTest, built from source")
set(CLI11_DIR ${CMAKE_CURRENT_LIST_DIR}/mingw-w64 CACHE PATH "CLI11, header-only")

# CTest runs the .exe files under wine. Their tests are listed when CTest starts, not at
# build time, so that building never needs wine.
find_program(LOGPELLMARK_WINE NAMES wine wine64)
if(LOGPELLMARK_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LOGPELLMARK_WINE})
endif()
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
