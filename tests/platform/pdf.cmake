quillane_test(test_pdf
  SOURCES PdfWriterTest.cpp PdfProbe.cpp
  LIBS quillane_engine)
