# One static library per source folder, one test executable per test folder.
# Sources are globbed so that a new file needs no edit here.
#
# Layers, lowest first: platform, core, db, gui, subsystem, shell, app. A library
# links only libraries of lower layers; a platform library links platform
# libraries declared before it; a subsystem links a sibling subsystem only when
# it names it in USES. Whatever a library includes from src/ ("folder/…" or
# <folder/…>) must lie in itself or in what it links, and no include climbs out
# with "../". core and db never reach Qt Widgets or Qt Print Support, by a link
# or by an include (<QtWidgets/…>). All is checked at configure time: a wrong
# link or include stops the configuration with a message naming it.

include(${CMAKE_CURRENT_LIST_DIR}/MerixIncludes.cmake)

set(MERIX_PCH_HEADERS
  <QString> <QStringList> <QVariant> <QList> <QHash> <QMap> <QDate> <QDateTime>
  <QByteArray> <QDir> <QFile> <QFileInfo> <memory> <vector> <string> <functional>)

# Every library and every test compiles the same headers first; one precompiled
# copy of them serves all libraries and one all tests (with gtest). A copy per
# target took 160 MB each, some 6 GB for a build: more than a build machine's disk.
set(_merix_pch_host_src ${CMAKE_BINARY_DIR}/merix_pch_host.cpp)
file(CONFIGURE OUTPUT ${_merix_pch_host_src} CONTENT "// Hosts the shared precompiled headers.\n")
add_library(merix_pch_library STATIC ${_merix_pch_host_src})
target_link_libraries(merix_pch_library PRIVATE Qt6::Core)
target_precompile_headers(merix_pch_library PRIVATE ${MERIX_PCH_HEADERS})

set(MERIX_LAYERS platform core db gui subsystem shell app)
set(MERIX_SUBSYSTEMS eventdata people raceday lists certificates teams printcenter imports export labels reports online)

# The libraries every subsystem stands on.
set(MERIX_SUBSYSTEM_BASE gui db core platform_base platform_qtui platform_dao platform_widgets platform_menu platform_vsp platform_net)

# The layer of one of our libraries by its name, declared or not; "" for others.
function(_merix_known_layer lib out)
  if(lib MATCHES "^platform_")
    set(${out} platform PARENT_SCOPE)
  elseif(lib MATCHES "^(core|db|gui|shell)$")
    set(${out} ${lib} PARENT_SCOPE)
  elseif(lib IN_LIST MERIX_SUBSYSTEMS)
    set(${out} subsystem PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(_merix_layer_rank layer out)
  list(FIND MERIX_LAYERS ${layer} rank)
  if(rank LESS 0)
    message(FATAL_ERROR "Unknown layer '${layer}' (known: ${MERIX_LAYERS})")
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# The folder under src/ a library lives in, e.g. "platform/base" or "db".
function(_merix_folder out)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(${out} ${rel} PARENT_SCOPE)
endfunction()

# Checks the links of library `name` of `layer` and records them; returns in
# `out_closure` every library of ours it reaches (itself included).
function(_merix_check_links name layer deps uses out_closure)
  _merix_layer_rank(${layer} own_rank)
  set(closure ${name})
  set(widgets_through "")
  foreach(dep IN LISTS deps uses)
    get_property(dep_widgets GLOBAL PROPERTY MERIX_WIDGETS_${dep})
    if(dep MATCHES "^Qt6::(Widgets|PrintSupport)$" OR dep_widgets)
      set(widgets_through ${dep})
    endif()
    _merix_known_layer(${dep} dep_layer)
    if(NOT dep_layer)
      continue() # a library from outside (Qt, SQLCipher ...)
    endif()
    _merix_layer_rank(${dep_layer} dep_rank)
    if(dep_rank GREATER own_rank)
      message(FATAL_ERROR "Library '${name}' (layer ${layer}) links '${dep}' of the higher layer ${dep_layer}. "
                          "A library links only lower layers (${MERIX_LAYERS}).")
    endif()
    get_property(declared GLOBAL PROPERTY MERIX_LAYER_${dep})
    if(NOT declared)
      message(FATAL_ERROR "Library '${name}' links '${dep}', which is not declared before it. Subsystems may "
                          "not link each other in a cycle; list a subsystem in MERIX_SUBSYSTEMS after those it uses.")
    endif()
    if(dep_rank EQUAL own_rank AND layer STREQUAL "subsystem" AND NOT dep IN_LIST uses)
      message(FATAL_ERROR "Subsystem '${name}' links the subsystem '${dep}' without naming it in USES.")
    endif()
    if(dep_rank EQUAL own_rank AND NOT layer MATCHES "^(platform|subsystem)$")
      message(FATAL_ERROR "Library '${name}' links '${dep}' of its own layer ${layer}.")
    endif()
    get_property(dep_closure GLOBAL PROPERTY MERIX_CLOSURE_${dep})
    list(APPEND closure ${dep_closure})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  # Below the windows no routine can show one: core and db never reach Qt Widgets.
  if(widgets_through AND layer MATCHES "^(core|db)$")
    message(FATAL_ERROR "Library '${name}' (layer ${layer}) reaches Qt Widgets through '${widgets_through}'. "
                        "Layers below gui report through ui services and log sinks, never a widget.")
  endif()
  if(widgets_through)
    set_property(GLOBAL PROPERTY MERIX_WIDGETS_${name} TRUE)
  endif()
  set_property(GLOBAL PROPERTY MERIX_LAYER_${name} ${layer})
  set_property(GLOBAL PROPERTY MERIX_CLOSURE_${name} ${closure})
  set(${out_closure} ${closure} PARENT_SCOPE)
endfunction()

# merix_library(<name> LAYER <layer> [DEPS <libraries...>] [USES <subsystems...>]
#               [FOLDERS <subfolders...>]): FOLDERS adds the sources of subfolders.
function(merix_library name)
  cmake_parse_arguments(ARG "" "LAYER" "DEPS;USES;FOLDERS" ${ARGN})
  if(NOT ARG_LAYER)
    message(FATAL_ERROR "merix_library(${name}) needs a LAYER")
  endif()
  _merix_check_links(${name} ${ARG_LAYER} "${ARG_DEPS}" "${ARG_USES}" closure)

  file(GLOB _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB _sub CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    list(APPEND _src ${_sub})
  endforeach()
  _merix_check_includes(${name} ${ARG_LAYER} "${closure}" "${_src}")
  set(_hdr ${_src})
  list(FILTER _src INCLUDE REGEX "\\.(cpp|c)$")
  if(NOT _src)
    # A folder whose routines are still to come: keeps the link graph in place.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_USES})
    return()
  endif()
  list(FILTER _hdr INCLUDE REGEX "\\.h$")
  add_library(${name} STATIC ${_src} ${_hdr})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${ARG_USES})
  target_precompile_headers(${name} REUSE_FROM merix_pch_library)
endfunction()

# merix_subsystem(<name> [USES <sibling subsystems...>] [FOLDERS <subfolders...>]): a subsystem library on
# gui, db, core and the platform.
function(merix_subsystem name)
  cmake_parse_arguments(ARG "" "" "USES;FOLDERS" ${ARGN})
  merix_library(${name} LAYER subsystem DEPS ${MERIX_SUBSYSTEM_BASE} USES ${ARG_USES} FOLDERS ${ARG_FOLDERS})
endfunction()

# merix_executable(<name> <sources...> DEPS <libraries...>): the program, layer app.
function(merix_executable name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  _merix_check_links(${name} app "${ARG_DEPS}" "" closure)
  _merix_check_includes(${name} app "${closure}" "${ARG_UNPARSED_ARGUMENTS}")
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# merix_test(<name> [DEPS <targets...>])
function(merix_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _src INCLUDE REGEX "\\.cpp$")
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} merix_test_support GTest::gtest GTest::gmock)
  if(NOT TARGET merix_pch_test)
    add_library(merix_pch_test STATIC ${_merix_pch_host_src})
    target_link_libraries(merix_pch_test PRIVATE Qt6::Core GTest::gtest)
    target_precompile_headers(merix_pch_test PRIVATE ${MERIX_PCH_HEADERS} <gtest/gtest.h>)
  endif()
  target_precompile_headers(${name} REUSE_FROM merix_pch_test)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # A test that hangs (a modal window nobody closes) fails after two minutes
  # instead of holding the run for ctest's default 25.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
