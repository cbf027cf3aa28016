if(QUILLANE_GUI)
  # The report settings dialogs (report selection, preferences, page header and
  # footer) and the expert-advice editor.
  quillane_widget_part(widgets_reports_settings
    SOURCES CDlgPageSet.cpp CDlgSetPref.cpp CDlgSetRept.cpp CDlgSuggest.cpp SettingsDialogs.cpp
    LIBS widgets_ui engine_shell_db engine_db engine_base engine_res Qt6::Widgets)
endif()
