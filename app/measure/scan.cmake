if(QUILLANE_GUI)
  # The scan page with its hint dialog, level bar and tick, and the sensitivity dialog.
  quillane_widget_part(widgets_measure
    SOURCES CChildTest.cpp CDlgSetSens.cpp CHorLight.cpp CTestTip.cpp TickSound.cpp
    LIBS widgets_ui engine_measure Qt6::Widgets Qt6::Multimedia)
endif()
