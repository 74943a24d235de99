# One static library per subsystem core (Qt Core only) and one per subsystem's
# windows. Sources are picked up by folder so that adding a class needs no edit here.

# ovilia_core(<name> <folder> DEPS <libs...>)
function(ovilia_core name folder)
    cmake_parse_arguments(ARG "" "" "DEPS;QT" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Core ${ARG_QT} ${ARG_DEPS})
endfunction()

# ovilia_windows(<name> <folder> DEPS <libs...>)
function(ovilia_windows name folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets ${ARG_DEPS})
endfunction()
