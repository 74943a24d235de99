# What keeps a fresh build short on a small machine: a compiler cache when there is one, a fast
# linker, shared precompiled headers, line tables for debugging, lighter optimisation of the test
# bodies. Measurements and reasons: docs/ARCHITECTURE.md, "Build speed". None of it changes what
# the programs do.

# ccache, when installed: a rebuild of the same build folder (after `make clean`, or a branch
# switched back) comes from its cache. The sloppiness lets it cache sources compiled against a
# precompiled header; another clone gets no hits, since its precompiled headers name its own paths.
option(OVILIA_CCACHE "Compile through ccache when it is installed" ON)
find_program(OVILIA_CCACHE_PROGRAM ccache)
if(OVILIA_CCACHE AND OVILIA_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${OVILIA_CCACHE_PROGRAM})
endif()

# mold links a test program in a fraction of the time of the default linker.
find_program(OVILIA_MOLD_PROGRAM mold)
if(OVILIA_MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()

# Shared precompiled headers. Each donor compiles one header once; every library or test whose
# compile definitions match it reuses the result (GCC checks and falls back to the plain header
# when they do not, so a mismatch costs time, never correctness).
option(OVILIA_PCH "Use shared precompiled headers" ON)

function(_ovilia_pch_donor name header)
    add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/pch/empty.cpp)
    target_precompile_headers(${name} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${header})
    target_link_libraries(${name} PRIVATE ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

if(OVILIA_PCH)
    # Qt's Core, Gui and Widgets headers test none of the modules' definitions, so one header
    # serves every core library and one every window library, whatever else they link.
    _ovilia_pch_donor(ovilia_pch_core core.h Qt6::Core)
    _ovilia_pch_donor(ovilia_pch_widgets widgets.h Qt6::Widgets)
endif()

# ovilia_use_pch(<target> <donor>): reuse the donor's precompiled header.
function(ovilia_use_pch target donor)
    if(OVILIA_PCH)
        target_precompile_headers(${target} REUSE_FROM ${donor})
    endif()
endfunction()

# ovilia_reaches(<out> FROM <targets...> ANY <targets...>): whether the first targets link, directly
# or through what they link, one of the others.
function(ovilia_reaches out)
    cmake_parse_arguments(ARG "" "" "FROM;ANY" ${ARGN})
    set(todo ${ARG_FROM})
    set(seen "")
    set(found FALSE)
    while(todo)
        list(POP_FRONT todo t)
        if(t IN_LIST seen OR NOT TARGET ${t})
            continue()
        endif()
        list(APPEND seen ${t})
        if(t IN_LIST ARG_ANY)
            set(found TRUE)
            break()
        endif()
        get_target_property(links ${t} LINK_LIBRARIES)
        if(links)
            list(APPEND todo ${links})
        endif()
        get_target_property(ilinks ${t} INTERFACE_LINK_LIBRARIES)
        if(ilinks)
            list(APPEND todo ${ilinks})
        endif()
    endwhile()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Line tables rather than full debug information: a backtrace still names files and lines, and a
# source compiles in about two thirds of the time. `-DCMAKE_BUILD_TYPE=Debug` gives everything to a
# debugger.
if(CMAKE_CXX_FLAGS_RELWITHDEBINFO STREQUAL "-O2 -g -DNDEBUG")
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG" CACHE STRING "Flags of RelWithDebInfo builds" FORCE)
endif()

# The test programs' own sources: the code they test is built as above; their bodies, mostly calls
# and comparisons, need little optimisation and compile faster with less.
set(OVILIA_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
