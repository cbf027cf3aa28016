# The PDF report, written headless against a copy of the shipped data folder.
quillane_test(test_genpdf
  SOURCES GenPdfTest.cpp TempFolder.cpp DataFolder.cpp ../platform/PdfProbe.cpp
  LIBS engine_genpdf engine_pdf engine_reports engine_body engine_catalogue engine_texts engine_shell_db engine_db
       engine_res engine_base ZLIB::ZLIB Qt6::Gui)
# The font tool must accept what the writer makes.
if(TARGET corvelle)
  target_compile_definitions(test_genpdf PRIVATE QUILLANE_FONT_TOOL="$<TARGET_FILE:corvelle>")
  add_dependencies(test_genpdf corvelle)
endif()
