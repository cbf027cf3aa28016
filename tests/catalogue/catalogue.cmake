quillane_test(test_catalogue
  SOURCES CatalogueTest.cpp GradingTest.cpp VocabularyTest.cpp
  LIBS quillane_engine)

# The committed generated source must match the item table it is made from.
find_program(CATALOGUE_PYTHON python3)
if(CATALOGUE_PYTHON)
  add_test(NAME catalogue_generated_source_current
    COMMAND ${CATALOGUE_PYTHON} ${PROJECT_SOURCE_DIR}/tools/gen_catalogue.py --check)
endif()
