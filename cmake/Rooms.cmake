# zembrel_room(<target> [FOLDER <folder under src>] [HEADERS <pattern>...])
# Makes the headers of one room, a folder of src/, and only those, visible to the target and to
# whatever links it, under the prefix the code includes them by ("text/utf8.h"): a file that
# includes a header of a room its target does not link fails to compile. FOLDER defaults to the
# folder of the calling CMakeLists.txt; HEADERS, globs relative to it, to every header directly in
# it (patterns for a folder that holds two rooms, or a subfolder's header).
#
# The room's include directory is made in the build tree and holds a symbolic link to each
# header, under the folder's path: ${build}/rooms/zembrel_text/text/utf8.h -> src/text/utf8.h.
# The globs re-run the configuration when a header is added or removed. Where symbolic links
# cannot be made (Windows without developer mode or administrator rights) the room falls back
# to the whole src/ folder, which builds the same code but enforces nothing.
function(zembrel_room target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "HEADERS")
    if(NOT arg_FOLDER)
        file(RELATIVE_PATH arg_FOLDER ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    if(NOT arg_HEADERS)
        set(arg_HEADERS "*.h")
    endif()
    set(folder ${PROJECT_SOURCE_DIR}/src/${arg_FOLDER})
    list(TRANSFORM arg_HEADERS PREPEND ${folder}/)
    file(GLOB headers RELATIVE ${folder} CONFIGURE_DEPENDS ${arg_HEADERS})

    set(room ${PROJECT_BINARY_DIR}/rooms/${target})
    # Made afresh, so a header that is gone or has left the room is gone from it too.
    file(REMOVE_RECURSE ${room})
    set(linked TRUE)
    foreach(header IN LISTS headers)
        get_filename_component(parent ${room}/${arg_FOLDER}/${header} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${folder}/${header} ${room}/${arg_FOLDER}/${header} RESULT result SYMBOLIC)
        if(NOT result EQUAL 0)
            set(linked FALSE)
            break()
        endif()
    endforeach()
    if(linked)
        target_include_directories(${target} PUBLIC ${room})
    else()
        message(STATUS "${target}: no symbolic links here (${result}); its includes are not checked")
        set_property(GLOBAL PROPERTY ZEMBREL_ROOMS_UNCHECKED TRUE)
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    endif()
endfunction()
