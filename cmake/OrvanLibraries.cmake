# Each folder under src/ builds two static libraries: <folder>_core from core/, the rules,
# stores, queries and the report engine's layout and rendering, which must never link Qt Widgets;
# and <folder>_ui from ui/, the screens on top of it. The command-line programs link only the
# core libraries, so a widget that creeps into one of them is a build failure, not a surprise.

# orvan_core_library(<name> SOURCES <files...> LIBS <targets...>)
function(orvan_core_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/core)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY ORVAN_CORE_LIBRARIES ${name})
endfunction()

# orvan_ui_library(<name> SOURCES <files...> LIBS <targets...>)
function(orvan_ui_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/ui)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS} Qt6::Widgets)
endfunction()

# Everything a target links, directly or through other targets.
function(_orvan_link_closure target out)
    set(seen "")
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND seen ${current})
        set(links "")
        get_target_property(type ${current} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        foreach(link IN LISTS links)
            # $<LINK_ONLY:Qt6::Gui> and the like name a target all the same.
            string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" link "${link}")
            if(link AND NOT link MATCHES "^\\$<")
                list(APPEND pending ${link})
            endif()
        endforeach()
    endwhile()
    list(REMOVE_ITEM seen ${target})
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Called once all targets exist: no core library may reach Qt Widgets (nor Qt's printing and
# charts modules, which bring it) or any screen library.
function(orvan_check_core_libraries)
    get_property(cores GLOBAL PROPERTY ORVAN_CORE_LIBRARIES)
    foreach(core IN LISTS cores)
        _orvan_link_closure(${core} closure)
        foreach(link IN LISTS closure)
            if(link MATCHES "^Qt6::(Widgets|PrintSupport|Charts)$" OR link MATCHES "_ui$")
                message(FATAL_ERROR
                    "${core} is a core library and must not link ${link}: move the code that "
                    "needs widgets to the folder's ui/ library.")
            endif()
        endforeach()
    endforeach()
endfunction()
