# The include rules of cmake/Merix.cmake, in a file of their own so that a test
# can run them as a script (tests/cmake/includecheck.cmake).
#
# Every '#include "folder/..."' and '#include <folder/...>' of the sources that
# names one of our folders must name a folder of a library in the closure; an
# include that climbs out of its folder ("../") is refused outright, since it
# would pass by this check. core and db name no header of Qt Widgets or Qt Print
# Support by its module folder (<QtWidgets/QWidget>): Qt Core's include folder
# finds such a header, which <QWidget> without the link would not.
function(_merix_check_includes name layer closure files)
  foreach(f IN LISTS files)
    get_filename_component(f ${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH relf ${CMAKE_SOURCE_DIR} ${f})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*$" "\\1" header "${line}")
      if(header MATCHES "(^|/)\\.\\./")
        message(FATAL_ERROR "${relf} includes \"${header}\": name headers of src/ by their folder "
                            "(\"folder/file.h\"), never by \"../\".")
      endif()
      if(layer MATCHES "^(core|db)$" AND header MATCHES "^Qt(Widgets|PrintSupport)(/|$)")
        message(FATAL_ERROR "${relf} includes \"${header}\": library '${name}' (layer ${layer}) reaches no "
                            "Qt Widgets or Qt Print Support. Layers below gui report through ui services and "
                            "log sinks, never a widget.")
      endif()
      if(NOT header MATCHES "^[A-Za-z_]+/")
        continue() # a header of its own folder, or of the system
      endif()
      string(REGEX MATCH "^[^/]+" top "${header}")
      if(top STREQUAL "platform")
        string(REGEX MATCH "^platform/[^/]+" sub "${header}")
        string(REPLACE "/" "_" lib "${sub}")
      elseif(EXISTS ${CMAKE_SOURCE_DIR}/src/${top})
        set(lib ${top})
      else()
        continue() # not one of our folders
      endif()
      if(NOT lib IN_LIST closure)
        message(FATAL_ERROR "${relf} includes \"${header}\", which lies in '${lib}': "
                            "library '${name}' does not link it (a higher layer, or a sibling not named in USES).")
      endif()
    endforeach()
  endforeach()
endfunction()
