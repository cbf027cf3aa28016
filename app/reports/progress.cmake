if(QUILLANE_GUI)
  # The caption-less wait box, and the one of report generation over the engine's run.
  quillane_widget_part(widgets_progress
    SOURCES CProgress.cpp CWaitBox.cpp
    LIBS engine_reports widgets_ui Qt6::Widgets)
endif()
