# Cross-builds the Windows program with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEMBREL_MINGW_PREFIX x86_64-w64-mingw32)
# The POSIX thread model: GCC 12's win32 one has no std::mutex, which GoogleTest needs. The
# program starts no thread, and -static links the thread library in.
set(CMAKE_C_COMPILER ${ZEMBREL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEMBREL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEMBREL_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${ZEMBREL_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${ZEMBREL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
