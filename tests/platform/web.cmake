if(QUILLANE_GUI)
  quillane_test(test_platform_web
    SOURCES WebPageCodesTest.cpp WebBrowserTest.cpp WebFullPageTest.cpp WebPageSetupTest.cpp WebPrintJobTest.cpp
            WebPrintServerTest.cpp
    LIBS quillane_widgets)
  # On a private X display with a window manager, which each test starts itself.
  quillane_test(test_platform_web_desktop SOURCES WebDesktopTest.cpp LIBS quillane_widgets)
endif()
