if(QUILLANE_GUI)
  # The browser window the report pages hold, and the full-window page view.
  quillane_widget_part(widgets_reports_web
    SOURCES CExplorer.cpp CFullPage.cpp
    LIBS widgets_web widgets_ui Qt6::WebEngineWidgets Qt6::Widgets)
endif()
