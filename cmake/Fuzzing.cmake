# libFuzzer harnesses (tests/fuzz) need Clang, and every library they reach built with the
# fuzzer's coverage hooks so that it can steer.
option(ZEMBREL_BUILD_FUZZERS "Build the libFuzzer harnesses and their smoke runs (Clang)" OFF)
set(ZEMBREL_FUZZ_SECONDS 20 CACHE STRING "How long each harness runs in its smoke test")

if(ZEMBREL_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "ZEMBREL_BUILD_FUZZERS needs Clang (libFuzzer); use the asan preset")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
