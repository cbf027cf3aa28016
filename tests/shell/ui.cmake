if(QUILLANE_GUI)
  quillane_test(test_shell_ui
    SOURCES CBtnIconTest.cpp CMainFrameTest.cpp
    LIBS widgets_shell widgets_ui widgets_art engine_measure engine_hid engine_shell_db engine_db
         engine_base engine_res Qt6::Widgets)
  target_compile_definitions(test_shell_ui PRIVATE QUILLANE_BUILD_DATA_TEMPLATE="${PROJECT_BINARY_DIR}/data")
endif()
