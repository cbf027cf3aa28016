if(QUILLANE_GUI)
  # The settings hub: opens the report selection, the report preferences and
  # the detector sensitivity.
  quillane_widget_part(widgets_settings
    SOURCES CDlgSetting.cpp
    LIBS widgets_reports_settings widgets_measure widgets_ui Qt6::Widgets)
endif()
