# corvelle-dialog: the box offscreen, the request it reads, the program's exit codes.
if(QUILLANE_GUI)
  quillane_test(test_corvelle_dialog
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/DialogTest.cpp
    LIBS corvelle_dialog_box engine_base engine_res Qt6::Test)
  target_compile_definitions(test_corvelle_dialog PRIVATE CORVELLE_DIALOG_BINARY="$<TARGET_FILE:corvelle_dialog>")
  add_dependencies(test_corvelle_dialog corvelle_dialog)
endif()
