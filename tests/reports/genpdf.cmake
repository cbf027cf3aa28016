# The PDF report, written headless against a copy of the shipped data folder.
quillane_test(test_genpdf
  SOURCES GenPdfTest.cpp TempFolder.cpp DataFolder.cpp ../platform/PdfProbe.cpp
  LIBS quillane_engine)
# The font tool must accept what the writer makes.
if(TARGET corvelle)
  target_compile_definitions(test_genpdf PRIVATE QUILLANE_FONT_TOOL="$<TARGET_FILE:corvelle>")
  add_dependencies(test_genpdf corvelle)
endif()
