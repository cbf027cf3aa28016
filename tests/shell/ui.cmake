if(QUILLANE_GUI)
  # The frame holds every page, so its tests link the whole program.
  quillane_test(test_shell_ui
    SOURCES CBtnIconTest.cpp CMainFrameTest.cpp
    LIBS quillane_widgets Qt6::Widgets)
  target_compile_definitions(test_shell_ui PRIVATE QUILLANE_BUILD_DATA_TEMPLATE="${PROJECT_BINARY_DIR}/data")
endif()
