# The PDF report of a measurement, without its window.
quillane_engine_part(engine_genpdf
  SOURCES ExamineeBlock.cpp GenPdf.cpp GenPdfSections.cpp GenPdfSummary.cpp GenPdfBody.cpp
  LIBS engine_pdf engine_reports engine_body engine_catalogue engine_texts engine_shell_db engine_db engine_res engine_base)
