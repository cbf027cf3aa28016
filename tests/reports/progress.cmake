if(QUILLANE_GUI)
  set(_progress_test_libs widgets_progress widgets_ui widgets_art engine_reports engine_catalogue engine_texts
      engine_shell_db engine_db engine_res engine_base Qt6::Widgets)
  if(TARGET engine_body)
    list(APPEND _progress_test_libs engine_body)
  endif()
  quillane_test(test_progress
    SOURCES CProgressTest.cpp DataFolder.cpp TempFolder.cpp
    LIBS ${_progress_test_libs})
  add_dependencies(test_progress data_template)
endif()
