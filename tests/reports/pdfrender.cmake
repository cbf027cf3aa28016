# The PDF report as drawn by a viewer of this machine (poppler, through the
# fontconfig alias the setup installs), also once the font tool has converted it.
quillane_test(test_pdf_render
  SOURCES PdfRenderTest.cpp TempFolder.cpp DataFolder.cpp ../platform/PdfProbe.cpp
  LIBS quillane_engine)
if(TARGET corvelle)
  target_compile_definitions(test_pdf_render PRIVATE QUILLANE_FONT_TOOL="$<TARGET_FILE:corvelle>")
  add_dependencies(test_pdf_render corvelle)
endif()
