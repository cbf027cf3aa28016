if(QUILLANE_GUI)
  quillane_test(test_platform_web
    SOURCES WebPageCodesTest.cpp WebBrowserTest.cpp WebFullPageTest.cpp WebPageSetupTest.cpp WebPrintJobTest.cpp
    LIBS quillane_widgets)
endif()
