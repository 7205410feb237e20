# Compiler and linker flags that make memory errors hard to exploit, for every target of the
# build (GoogleTest built from source included). tests/hardening/hardening.sh reads the built
# programs and fails when one of these is missing.
#
#   ZEMBREL_HARDENING           stack protector, stack clash protection, control-flow
#                               protection (x86), _FORTIFY_SOURCE in optimised builds, full
#                               RELRO and PIE (Linux); stack protector and explicit ASLR,
#                               high-entropy ASLR and NX (Windows).
#   ZEMBREL_LIBCXX_ASSERTIONS   bounds checks of the C++ library (_GLIBCXX_ASSERTIONS); on where
#                               the tests are built.
#   ZEMBREL_SANITIZERS          a list for -fsanitize= (address;undefined), for the asan preset.

option(ZEMBREL_HARDENING "Harden the build (stack protector, _FORTIFY_SOURCE, full RELRO, PIE)" ON)
option(ZEMBREL_LIBCXX_ASSERTIONS "Bounds checks of the C++ standard library" ${ZEMBREL_BUILD_TESTS})
set(ZEMBREL_SANITIZERS "" CACHE STRING "Sanitizers to build with, as a list: address;undefined")

if(MSVC)
    # /GS (the stack protector), /DYNAMICBASE, /HIGHENTROPYVA and /NXCOMPAT are MSVC's defaults.
    return()
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
if(NOT WIN32)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
endif()

if(ZEMBREL_HARDENING)
    add_compile_options(-fstack-protector-strong)
    if(WIN32)
        # Windows probes every stack page already (___chkstk_ms), and _FORTIFY_SOURCE would need
        # MinGW's libssp at every call. Recent binutils set these three by default; said here so
        # an older linker does too.
        add_link_options(-fstack-protector-strong
                         LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
    else()
        add_compile_options(-fstack-clash-protection)
        # Indirect branch tracking and shadow-stack marks, which CET processors enforce.
        if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
            add_compile_options(-fcf-protection)
        endif()
        # The sanitizers check the same calls themselves, and better, without the optimiser.
        if(NOT ZEMBREL_SANITIZERS)
            # A compiler may define it already (Ubuntu's does, at a level of its own).
            add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
        endif()
        add_link_options(LINKER:-z,relro LINKER:-z,now LINKER:-z,noexecstack)
    endif()
endif()

if(ZEMBREL_LIBCXX_ASSERTIONS)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()

if(ZEMBREL_SANITIZERS)
    list(JOIN ZEMBREL_SANITIZERS "," sanitizers)
    # Every error stops the run: a test that passes has met none.
    add_compile_options(-fsanitize=${sanitizers} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${sanitizers})
endif()
