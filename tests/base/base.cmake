quillane_test(test_base
  SOURCES NumberFormatTest.cpp LcgTest.cpp UtfTest.cpp MessagesTest.cpp SettingsTest.cpp LocaleTest.cpp
  LIBS quillane_engine)
