if(QUILLANE_GUI)
  # The scan page leaves through the frame, which holds every page.
  quillane_test(test_scan
    SOURCES ScanPageTest.cpp LevelBarTest.cpp SensitivityDialogTest.cpp
    LIBS quillane_widgets Qt6::Multimedia Qt6::Test)
  target_compile_definitions(test_scan PRIVATE QUILLANE_BUILD_DATA_TEMPLATE="${PROJECT_BINARY_DIR}/data")
  add_dependencies(test_scan data_template)
endif()
