# Report engine: fragments, header, value generation and blocks need no database;
# the generation run works against a copy of the shipped data folder.
quillane_test(test_reports
  SOURCES
    TempFolder.cpp
    FragmentsTest.cpp
    HeaderTest.cpp
    ValueGenerationTest.cpp
    StandardBlocksTest.cpp
    DataFolder.cpp
    ReportRunTest.cpp
  LIBS quillane_engine)
