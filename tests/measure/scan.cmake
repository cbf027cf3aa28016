if(QUILLANE_GUI)
  # The scan page leaves through the frame, which holds every page: the test
  # links them all.
  quillane_test(test_scan
    SOURCES ScanPageTest.cpp LevelBarTest.cpp SensitivityDialogTest.cpp
    LIBS widgets_measure widgets_shell widgets_register widgets_progress widgets_reports_pages
         widgets_reports_web widgets_web widgets_ui widgets_art
         engine_register engine_report_pages engine_genpdf engine_pdf engine_backup engine_reports engine_body
         engine_catalogue engine_texts engine_measure engine_hid engine_shell_db engine_db engine_base engine_res
         Qt6::Widgets Qt6::Multimedia)
  target_compile_definitions(test_scan PRIVATE QUILLANE_BUILD_DATA_TEMPLATE="${PROJECT_BINARY_DIR}/data")
  add_dependencies(test_scan data_template)
endif()
