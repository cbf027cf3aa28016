quillane_test(test_body
  SOURCES BodyCompositionValuesTest.cpp BodyCompositionPageTest.cpp BodyCompositionTableTest.cpp
  LIBS quillane_engine)
