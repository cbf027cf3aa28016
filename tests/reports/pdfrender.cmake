# The PDF report as drawn by a viewer of this machine (poppler, through the
# fontconfig alias the setup installs).
quillane_test(test_pdf_render
  SOURCES PdfRenderTest.cpp TempFolder.cpp DataFolder.cpp ../platform/PdfProbe.cpp
  LIBS quillane_engine)
