# One static library per subsystem core (Qt Core only) and one per subsystem's
# windows. Sources are picked up by folder so that adding a class needs no edit here.
#
# The arrows are enforced by the compiler: a library sees only its own headers and those of the
# libraries it declares. Each library's headers are exposed through an include root of its own
# (build/include/<library>/<folder>/<header>.h, links to the sources), never the whole src/ tree,
# so an #include of a library it does not declare does not compile.

# The folder each library owns, for tests that link what they include; each library's kind.
set_property(GLOBAL PROPERTY OVILIA_LIBRARY_FOLDERS "")
set_property(GLOBAL PROPERTY OVILIA_LIBRARIES "")

# Writes build/library-graph.txt: one line a library, "name|kind|what it links" (after
# generation), read by the test that holds the arrows.
function(ovilia_write_library_graph)
    get_property(libs GLOBAL PROPERTY OVILIA_LIBRARIES)
    set(content "")
    foreach(entry ${libs})
        string(REPLACE "|" ";" parts ${entry})
        list(GET parts 0 name)
        string(APPEND content "${entry}|$<JOIN:$<TARGET_PROPERTY:${name},LINK_LIBRARIES>,$<COMMA>>\n")
    endforeach()
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/library-graph.txt CONTENT "${content}")
endfunction()

function(_ovilia_library name folder)
    file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h ${folder}/*.qrc)
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src ${folder}/*.h)
    set(root ${CMAKE_BINARY_DIR}/include/${name})
    # Links left by headers that moved away would still compile: start each configure anew.
    file(REMOVE_RECURSE ${root})
    foreach(header ${headers})
        get_filename_component(dir ${root}/${header} DIRECTORY)
        file(MAKE_DIRECTORY ${dir})
        file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${header} ${root}/${header} SYMBOLIC)
    endforeach()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${root})
    set_property(GLOBAL APPEND PROPERTY OVILIA_LIBRARY_FOLDERS "${folder}=${name}")
endfunction()

# ovilia_core(<name> <folder> DEPS <libs...> [QT <qt libs...>])
function(ovilia_core name folder)
    cmake_parse_arguments(ARG "" "" "DEPS;QT" ${ARGN})
    _ovilia_library(${name} ${folder})
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_QT} ${ARG_DEPS})
    ovilia_use_pch(${name} ovilia_pch_core)
    set_property(GLOBAL APPEND PROPERTY OVILIA_LIBRARIES "${name}|core")
endfunction()

# ovilia_windows(<name> <folder> DEPS <libs...>)
function(ovilia_windows name folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    _ovilia_library(${name} ${folder})
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_DEPS})
    ovilia_use_pch(${name} ovilia_pch_widgets)
    set_property(GLOBAL APPEND PROPERTY OVILIA_LIBRARIES "${name}|windows")
endfunction()

# The libraries whose headers a source file includes ("folder/Header.h"), following the local
# headers it includes from `local_root` (fixtures of the tests).
function(ovilia_libraries_included out source local_root)
    get_property(pairs GLOBAL PROPERTY OVILIA_LIBRARY_FOLDERS)
    set(libs "")
    set(todo ${source})
    set(seen "")
    while(todo)
        list(POP_FRONT todo file)
        if(file IN_LIST seen OR NOT EXISTS ${file})
            continue()
        endif()
        list(APPEND seen ${file})
        file(STRINGS ${file} lines REGEX "^#include \"")
        foreach(line ${lines})
            string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
            get_filename_component(dir ${header} DIRECTORY)
            foreach(pair ${pairs})
                string(REPLACE "=" ";" kv ${pair})
                list(GET kv 0 folder)
                list(GET kv 1 lib)
                if(dir STREQUAL folder)
                    list(APPEND libs ${lib})
                endif()
            endforeach()
            if(EXISTS ${local_root}/${header})
                list(APPEND todo ${local_root}/${header})
            endif()
            get_filename_component(here ${file} DIRECTORY)
            if(EXISTS ${here}/${header})
                list(APPEND todo ${here}/${header})
            endif()
        endforeach()
    endwhile()
    list(REMOVE_DUPLICATES libs)
    set(${out} ${libs} PARENT_SCOPE)
endfunction()
