if(QUILLANE_GUI)
  # The report settings dialogs and the expert-advice editor against a copy of the shipped data folder.
  quillane_test(test_reports_settings
    SOURCES AdviceEditorTest.cpp PageSetDialogTest.cpp ReportSelectionDialogTest.cpp
    LIBS quillane_widgets Qt6::Test)
  add_dependencies(test_reports_settings data_template)
endif()
