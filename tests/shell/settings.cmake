if(QUILLANE_GUI)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
  # The dialogs the frame opens from its command bar: every test that builds the
  # frame needs their objects.
  set(_settings_objects widgets_settings widgets_reports_settings widgets_backup widgets_measure engine_backup)
  set_property(GLOBAL PROPERTY QUILLANE_FRAME_DIALOG_OBJECTS ${_settings_objects})

  set(_settings_body)
  if(TARGET engine_body)
    set(_settings_body engine_body)
  endif()
  quillane_test(test_shell_settings
    SOURCES SettingsCommandsTest.cpp
    LIBS ${_settings_objects}
         widgets_shell widgets_register widgets_progress widgets_reports_pages widgets_reports_web
         widgets_web widgets_ui widgets_art engine_register engine_report_pages engine_genpdf engine_pdf engine_reports
         ${_settings_body} engine_catalogue engine_texts engine_measure engine_hid engine_shell_db engine_db engine_res
         engine_base Qt6::Widgets Qt6::Test)
  target_compile_definitions(test_shell_settings PRIVATE QUILLANE_BUILD_DATA_TEMPLATE="${PROJECT_BINARY_DIR}/data")
  add_dependencies(test_shell_settings data_template)

  # Tests elsewhere that build the frame get the dialogs' objects once all tests are read.
  function(_settings_link_frame_tests)
    get_property(_settings_objects GLOBAL PROPERTY QUILLANE_FRAME_DIALOG_OBJECTS)
    get_property(_dirs DIRECTORY ${PROJECT_SOURCE_DIR}/tests PROPERTY SUBDIRECTORIES)
    foreach(_dir IN LISTS _dirs)
      get_property(_targets DIRECTORY ${_dir} PROPERTY BUILDSYSTEM_TARGETS)
      foreach(_target IN LISTS _targets)
        get_target_property(_libs ${_target} LINK_LIBRARIES)
        if(NOT _libs OR NOT "widgets_shell" IN_LIST _libs)
          continue()
        endif()
        set(_missing)
        foreach(_object IN LISTS _settings_objects)
          if(NOT _object IN_LIST _libs)
            list(APPEND _missing ${_object})
          endif()
        endforeach()
        if(_missing)
          target_link_libraries(${_target} PRIVATE ${_missing})
        endif()
      endforeach()
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR}/tests CALL _settings_link_frame_tests)
endif()
