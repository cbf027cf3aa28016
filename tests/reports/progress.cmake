if(QUILLANE_GUI)
  quillane_test(test_progress
    SOURCES CProgressTest.cpp DataFolder.cpp TempFolder.cpp
    LIBS quillane_widgets)
  add_dependencies(test_progress data_template)
endif()
