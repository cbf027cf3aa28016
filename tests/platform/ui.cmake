if(QUILLANE_GUI)
  quillane_test(test_platform_ui
    SOURCES UiTest.cpp JapaneseDialogsTest.cpp
    LIBS quillane_widgets)
endif()
