# The program's artwork (drawn by tools/gen_art.py, committed) compiled into the
# program as Qt resources ":/art/<kind>/<id>.<ext>"; platform/ui loads them by id.
if(QUILLANE_GUI)
  file(GLOB_RECURSE _art_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/art
    ${CMAKE_CURRENT_SOURCE_DIR}/art/*.png ${CMAKE_CURRENT_SOURCE_DIR}/art/*.gif ${CMAKE_CURRENT_SOURCE_DIR}/art/*.wav)
  list(SORT _art_files)
  set(_art_qrc ${CMAKE_CURRENT_BINARY_DIR}/art.qrc)
  set(_art_text "<RCC>\n  <qresource prefix=\"/art\">\n")
  foreach(_f IN LISTS _art_files)
    string(APPEND _art_text "    <file alias=\"${_f}\">${CMAKE_CURRENT_SOURCE_DIR}/art/${_f}</file>\n")
  endforeach()
  string(APPEND _art_text "  </qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${_art_qrc} CONTENT "${_art_text}" @ONLY)
  quillane_widget_part(widgets_art SOURCES ${_art_qrc} LIBS Qt6::Core)
  set_target_properties(widgets_art PROPERTIES AUTORCC ON)
endif()
