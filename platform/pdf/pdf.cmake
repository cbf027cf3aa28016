# Our PDF writer: documents, pages, the report font, images, text lines, text
# flows, tables and lines, written over zlib; images decoded by QtGui.
quillane_engine_part(engine_pdf
  SOURCES FontCoverage.cpp FontSet.cpp ImageData.cpp OptionList.cpp PdfFile.cpp PdfWriter.cpp Style.cpp Table.cpp
          Textflow.cpp
  LIBS engine_base ZLIB::ZLIB Qt6::Gui)
