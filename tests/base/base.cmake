quillane_test(test_base
  SOURCES NumberFormatTest.cpp LcgTest.cpp UtfTest.cpp MessagesTest.cpp SettingsTest.cpp LocaleTest.cpp
    LeftoversTest.cpp ReplacingFileTest.cpp SyncProbe.cpp FolderLockTest.cpp
  LIBS quillane_engine)
