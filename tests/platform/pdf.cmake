quillane_test(test_pdf
  SOURCES PdfWriterTest.cpp PdfProbe.cpp
  LIBS engine_pdf engine_base ZLIB::ZLIB Qt6::Gui)
