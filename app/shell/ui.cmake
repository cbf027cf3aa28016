if(QUILLANE_GUI)
  # The frame, its bars and controls, and the four pages it switches between
  # (the list page is built with the examinee register).
  quillane_widget_part(widgets_shell
    SOURCES
      CBarBtns.cpp CBtnIcon.cpp CChildView.cpp CMainFrame.cpp
      CQuillaneApp.cpp CSplashWnd.cpp CStusBar.cpp CTabTitle.cpp GuardedApplication.cpp InstanceGuard.cpp
    LIBS widgets_measure widgets_ui engine_measure Qt6::Widgets Qt6::Network)
endif()
