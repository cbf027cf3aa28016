# Report engine: fragments, header, value generation and blocks need no database;
# the generation run works against a copy of the shipped data folder.
set(_report_test_libs engine_reports engine_catalogue engine_texts engine_shell_db engine_db engine_res engine_base)
if(TARGET engine_body)
  list(APPEND _report_test_libs engine_body)
endif()

quillane_test(test_reports
  SOURCES
    TempFolder.cpp
    FragmentsTest.cpp
    HeaderTest.cpp
    ValueGenerationTest.cpp
    StandardBlocksTest.cpp
    DataFolder.cpp
    ReportRunTest.cpp
  LIBS ${_report_test_libs})
