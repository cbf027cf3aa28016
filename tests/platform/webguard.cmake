if(QUILLANE_GUI)
  # Printing to a file from the print dialog and from the preview, against the save guard.
  quillane_test(test_platform_web_guard SOURCES WebPrintGuardTest.cpp LIBS quillane_widgets)
endif()
