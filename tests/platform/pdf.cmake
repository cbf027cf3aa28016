quillane_test(test_pdf
  SOURCES PdfWriterTest.cpp PdfProbe.cpp
  LIBS quillane_engine)

# The table of what the report font shows must be what a converted report
# draws on this system: the CMap and the Japanese font of the fontconfig alias
# (77: poppler is not installed, nothing to compare with).
find_program(COVERAGE_PYTHON python3)
if(COVERAGE_PYTHON)
  add_test(NAME pdf_font_coverage_current
    COMMAND ${COVERAGE_PYTHON} ${PROJECT_SOURCE_DIR}/tools/cid_coverage.py --check)
  set_tests_properties(pdf_font_coverage_current PROPERTIES SKIP_RETURN_CODE 77)
endif()
