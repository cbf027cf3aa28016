if(QUILLANE_GUI)
  # The report and comparison pages, the PDF wait box and the mail hand-off,
  # against a copy of the shipped data folder. The owner-drawn button is
  # built in; the frame's page switching is the tests' own (PagesSupport.cpp).
  quillane_test(test_reports_pages
    SOURCES
      ReportPageTest.cpp ComparisonPageTest.cpp MailAndPdfBoxTest.cpp
      PagesSupport.cpp DataFolder.cpp TempFolder.cpp
      ${PROJECT_SOURCE_DIR}/app/shell/CBtnIcon.cpp
    LIBS widgets_reports_pages engine_report_pages widgets_reports_web widgets_web widgets_progress widgets_ui
         widgets_art engine_genpdf engine_pdf engine_backup engine_reports engine_body engine_catalogue
         engine_texts engine_shell_db engine_db engine_res engine_base
         PkgConfig::MINIZIP ZLIB::ZLIB Qt6::WebEngineWidgets Qt6::PrintSupport Qt6::Widgets)
  set_target_properties(test_reports_pages PROPERTIES AUTOMOC ON)
endif()
if(QUILLANE_GUI)
  # Every test that builds the frame holds these pages too: their objects join
  # the list that tests/shell/settings.cmake adds to each such test.
  set_property(GLOBAL APPEND PROPERTY QUILLANE_FRAME_DIALOG_OBJECTS
    widgets_reports_pages engine_report_pages engine_genpdf engine_pdf widgets_reports_web widgets_web)
endif()
