if(QUILLANE_GUI)
  # The frame, its bars and controls, and the four pages it switches between.
  quillane_widget_part(widgets_shell
    SOURCES
      CBarBtns.cpp CBtnIcon.cpp CChildList.cpp CChildView.cpp CMainFrame.cpp
      CQuillaneApp.cpp CSplashWnd.cpp CStusBar.cpp CTabTitle.cpp
      ${PROJECT_SOURCE_DIR}/app/measure/CChildTest.cpp
      ${PROJECT_SOURCE_DIR}/app/reports/CChildReport.cpp
      ${PROJECT_SOURCE_DIR}/app/reports/CChildPara.cpp
    LIBS widgets_ui engine_measure Qt6::Widgets)
endif()
