if(QUILLANE_GUI)
  # The wait box of report generation over the engine's run.
  quillane_widget_part(widgets_progress
    SOURCES CProgress.cpp
    LIBS engine_reports widgets_ui Qt6::Widgets)
endif()
