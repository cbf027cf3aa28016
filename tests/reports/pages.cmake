if(QUILLANE_GUI)
  # The report and comparison pages, the PDF wait box and the mail hand-off,
  # against a copy of the shipped data folder; the frame's page switching is
  # the tests' own (PagesSupport.cpp).
  quillane_test(test_reports_pages
    SOURCES
      ReportPageTest.cpp ComparisonPageTest.cpp MailAndPdfBoxTest.cpp
      PagesSupport.cpp DataFolder.cpp TempFolder.cpp
    LIBS quillane_widgets)
  set_target_properties(test_reports_pages PROPERTIES AUTOMOC ON)
endif()
