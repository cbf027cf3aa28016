# The examinee register: its rules and formats, the list page with the record
# page, the examinee, group and search dialogs.
quillane_engine_part(engine_register
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ExamineeRules.cpp
  LIBS engine_reports engine_shell_db engine_db engine_res engine_base)
if(QUILLANE_GUI)
  quillane_widget_part(widgets_register
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/CChildList.cpp
      ${CMAKE_CURRENT_LIST_DIR}/CTabPage1.cpp
      ${CMAKE_CURRENT_LIST_DIR}/CEditClient.cpp
      ${CMAKE_CURRENT_LIST_DIR}/CEditGroup.cpp
      ${CMAKE_CURRENT_LIST_DIR}/CEditSearch.cpp
    LIBS engine_register widgets_progress widgets_ui engine_shell_db engine_db engine_res engine_base Qt6::Widgets)
endif()
