# One static library per source folder, one test executable per test folder.
# Sources are globbed so that a new file needs no edit here.

set(MERIX_PCH_HEADERS
  <QString> <QStringList> <QVariant> <QList> <QHash> <QMap> <QDate> <QDateTime>
  <QByteArray> <QDir> <QFile> <QFileInfo> <memory> <vector> <string> <functional>)

# merix_library(<name> [DEPS <targets...>])
function(merix_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER _src INCLUDE REGEX "\\.(cpp|c)$")
  if(NOT _src)
    # A folder whose routines are still to come: keeps the link graph in place.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${_src} ${_hdr})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE ${MERIX_PCH_HEADERS})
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
  target_precompile_headers(${name} PRIVATE ${MERIX_PCH_HEADERS} <gtest/gtest.h>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # A test that hangs (a modal window nobody closes) fails after two minutes
  # instead of holding the run for ctest's default 25.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
