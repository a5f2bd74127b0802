# Runs the include rules of cmake/MerixIncludes.cmake on a source of library LIB
# (layer LAYER) that holds one include of HEADER, written <HEADER> or, with
# STYLE quote, "HEADER", in a source tree of its own under WORK.
cmake_minimum_required(VERSION 3.20)
set(CMAKE_SOURCE_DIR ${WORK})
set(CMAKE_CURRENT_SOURCE_DIR ${WORK}/src/${LIB})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src/${LIB} ${WORK}/src/gui)
if(STYLE STREQUAL "quote")
  set(line "#include \"${HEADER}\"")
else()
  set(line "#include <${HEADER}>")
endif()
file(WRITE ${WORK}/src/${LIB}/probe.cpp "${line}\nint probe();\n")
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/MerixIncludes.cmake)
_merix_check_includes(${LIB} ${LAYER} "${LIB};platform_base" "${WORK}/src/${LIB}/probe.cpp")
message(STATUS "include accepted")
