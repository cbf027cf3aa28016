if(QUILLANE_GUI)
  quillane_test(test_shell_settings
    SOURCES SettingsCommandsTest.cpp
    LIBS quillane_widgets Qt6::Test)
  target_compile_definitions(test_shell_settings PRIVATE QUILLANE_BUILD_DATA_TEMPLATE="${PROJECT_BINARY_DIR}/data")
  add_dependencies(test_shell_settings data_template)
endif()
