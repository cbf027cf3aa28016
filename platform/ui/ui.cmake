if(QUILLANE_GUI)
  quillane_widget_part(widgets_ui
    SOURCES ButtonRow.cpp DatePicker.cpp ElidedLabel.cpp FileDialog.cpp Fonts.cpp LinedTreeWidget.cpp MessageBoxes.cpp OpenAddress.cpp QtDialogTexts.cpp Resources.cpp Translations.cpp
    LIBS engine_base Qt6::Widgets)
endif()
