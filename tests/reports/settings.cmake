if(QUILLANE_GUI)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
  # The report settings dialogs and the expert-advice editor against a copy of the shipped data folder.
  quillane_test(test_reports_settings
    SOURCES AdviceEditorTest.cpp PageSetDialogTest.cpp ReportSelectionDialogTest.cpp
    LIBS widgets_reports_settings widgets_ui widgets_art engine_shell_db engine_db engine_base engine_res
         Qt6::Widgets Qt6::Test)
  add_dependencies(test_reports_settings data_template)
endif()
