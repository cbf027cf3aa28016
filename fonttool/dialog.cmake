# corvelle-dialog: the message box of Corvelle when it runs from the desktop,
# a separate Qt Widgets program so that corvelle itself stays free of Qt.
if(QUILLANE_GUI)
  add_library(corvelle_dialog_box STATIC
    ${CMAKE_CURRENT_LIST_DIR}/dialog/MessageDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog/MessageRequest.cpp)
  quillane_target_settings(corvelle_dialog_box)
  target_link_libraries(corvelle_dialog_box PUBLIC Qt6::Widgets)

  add_executable(corvelle_dialog ${CMAKE_CURRENT_LIST_DIR}/dialog/main.cpp)
  quillane_target_settings(corvelle_dialog)
  target_link_libraries(corvelle_dialog PRIVATE corvelle_dialog_box)
  set_target_properties(corvelle_dialog PROPERTIES OUTPUT_NAME corvelle-dialog
                                                   RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fonttool)
endif()
