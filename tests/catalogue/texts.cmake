quillane_test(test_texts
  SOURCES ItemTextsTest.cpp
  LIBS quillane_engine)

# The committed generated descriptions must match the tables they are made from.
find_program(TEXTS_PYTHON python3)
if(TEXTS_PYTHON)
  add_test(NAME texts_generated_source_current
    COMMAND ${TEXTS_PYTHON} ${PROJECT_SOURCE_DIR}/tools/gen_item_descriptions.py --check)
endif()
