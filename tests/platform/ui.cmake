if(QUILLANE_GUI)
  quillane_test(test_platform_ui
    SOURCES UiTest.cpp
    LIBS widgets_ui widgets_art engine_base engine_res Qt6::Widgets)
endif()
