if(QUILLANE_GUI)
  quillane_test(test_platform_web
    SOURCES WebPageCodesTest.cpp WebBrowserTest.cpp WebFullPageTest.cpp
    LIBS widgets_reports_web widgets_web widgets_ui widgets_art engine_base engine_res
         Qt6::WebEngineWidgets Qt6::PrintSupport)
endif()
