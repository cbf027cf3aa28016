if(QUILLANE_GUI)
  quillane_widget_part(widgets_ui
    SOURCES ElidedLabel.cpp FileDialog.cpp Fonts.cpp LinedTreeWidget.cpp MessageBoxes.cpp OpenAddress.cpp QtDialogTexts.cpp Resources.cpp Translations.cpp
    LIBS widgets_art engine_base engine_res Qt6::Widgets)
endif()
