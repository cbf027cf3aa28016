# Body-composition values and page. Uses the report header and fragments of
# engine_reports, which in turn calls this part; whoever links one links both.
quillane_engine_part(engine_body
  SOURCES BodyComposition.cpp BodyCompositionPage.cpp
  LIBS engine_catalogue engine_shell_db engine_db engine_res engine_base)
