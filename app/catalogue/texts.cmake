# Item descriptions, aliases and advice texts. ItemDescriptions.cpp is generated
# from texts/descriptions_*.tsv by tools/gen_item_descriptions.py and committed.
quillane_engine_part(engine_texts
  SOURCES ItemTexts.cpp ItemDescriptions.cpp
  LIBS engine_catalogue engine_base)
