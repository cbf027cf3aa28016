if(QUILLANE_GUI)
  # The register's objects and everything they call, listed for each test that builds the list page.
  set(_register_objects widgets_register widgets_progress engine_register engine_reports engine_catalogue engine_texts)
  if(TARGET engine_body)
    list(APPEND _register_objects engine_body)
  endif()

  quillane_test(test_shell_register
    SOURCES RegisterSupport.cpp ExamineeRulesTest.cpp EditorsTest.cpp SearchTest.cpp ListPageTest.cpp
      # The record page's section titles, without the rest of the frame's objects.
      ${PROJECT_SOURCE_DIR}/app/shell/CTabTitle.cpp
    LIBS ${_register_objects} widgets_ui widgets_art engine_shell_db engine_db engine_res engine_base Qt6::Widgets)
  set_target_properties(test_shell_register PROPERTIES AUTOMOC ON)
  target_compile_definitions(test_shell_register PRIVATE QUILLANE_BUILD_DATA_TEMPLATE="${PROJECT_BINARY_DIR}/data")
  add_dependencies(test_shell_register data_template)

  # The frame's own test (ui.cmake, read after this file) builds the list page
  # too; it gets the register's objects once the whole folder is read.
  function(_register_link_frame_test)
    if(TARGET test_shell_ui)
      target_link_libraries(test_shell_ui PRIVATE ${_register_objects})
    endif()
  endfunction()
  cmake_language(DEFER CALL _register_link_frame_test)
endif()
