# GoogleTest for the Windows test programs, as the target zembrel_win32_gtest_main: one built for
# the target where the toolchain finds it, otherwise built here from the sources of Debian's
# googletest package. The host's GoogleTest is of no use to a cross build.

set(ZEMBREL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources to build when no GoogleTest for the target is installed")

find_package(GTest QUIET)
if(NOT GTest_FOUND)
    if(NOT EXISTS "${ZEMBREL_GTEST_SOURCE_DIR}/CMakeLists.txt")
        message(FATAL_ERROR
            "No GoogleTest for the target, and no GoogleTest sources in ZEMBREL_GTEST_SOURCE_DIR "
            "(${ZEMBREL_GTEST_SOURCE_DIR}). Install Debian's googletest package, or point "
            "ZEMBREL_GTEST_SOURCE_DIR at a GoogleTest source tree.")
    endif()
    # GoogleTest alone, and nothing of it in an install.
    set(BUILD_GMOCK OFF)
    set(INSTALL_GTEST OFF)
    add_subdirectory("${ZEMBREL_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
endif()

add_library(zembrel_win32_gtest_main INTERFACE)
target_link_libraries(zembrel_win32_gtest_main INTERFACE GTest::gtest_main GTest::gtest)
if(MINGW)
    # libgcc and libstdc++ linked in, so Wine runs the tests without MinGW's DLLs.
    target_link_options(zembrel_win32_gtest_main INTERFACE -static)
endif()
