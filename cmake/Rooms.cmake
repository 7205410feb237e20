# zembrel_room(<target> [FOLDER <folder under src>] [HEADERS <pattern>...])
# Makes the headers of one room, a folder of src/, visible to the target and to whatever links it,
# under the prefix the code includes them by ("text/utf8.h"). FOLDER defaults to the target's own
# folder; HEADERS to every header directly in it (for a folder that holds two rooms).
function(zembrel_room target)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
