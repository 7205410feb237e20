# How the Linux programs are linked, so that a start loads and relocates what it uses and no more;
# the hardening (full RELRO and PIE) is Hardening.cmake's and stays as it is. tests/hardening
# reads the programs back.
#
#   ZEMBREL_PACKED_RELOCATIONS  relative relocations packed into a few words each (DT_RELR,
#                               -z pack-relative-relocs), found true where the linker takes the
#                               option; the C library that runs such a program needs to know them
#                               (glibc 2.36 and later), which the program's versioned needs say.

if(WIN32 OR APPLE OR MSVC)
    return()
endif()

include(CheckLinkerFlag)

# Only the libraries a program calls are recorded as needed (Debian's and Ubuntu's compilers do
# so by default; said here for the others), and the linker sizes the symbol hash table for short
# chains.
# GCC itself leaves --as-needed out with the sanitizers, whose run-time libraries must load.
if(NOT ZEMBREL_SANITIZERS)
    add_link_options(LINKER:--as-needed)
endif()
add_link_options(LINKER:-O1)

check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" ZEMBREL_PACKED_RELOCATIONS)
if(ZEMBREL_PACKED_RELOCATIONS)
    add_link_options(LINKER:-z,pack-relative-relocs)
endif()
