# The report engine: header, page fragments and files, value generation, the generation run.
quillane_engine_part(engine_reports
  SOURCES
    FillFormat.cpp
    HtmlFragments.cpp
    OleDate.cpp
    ReportHeader.cpp
    ReportRun.cpp
    StandardBlocks.cpp
    ValueGeneration.cpp
  LIBS engine_body engine_catalogue engine_texts engine_shell_db engine_db engine_res engine_base)
