# The test-item catalogue and its grading. CatalogueData.cpp is generated from
# data/items.tsv by tools/gen_catalogue.py and committed.
quillane_engine_part(engine_catalogue
  SOURCES Catalogue.cpp CatalogueData.cpp Grading.cpp Vocabulary.cpp
  LIBS engine_base)
