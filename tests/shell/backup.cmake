quillane_test(test_shell_backup
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ZipArchiveTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RestoreMergeTest.cpp
  LIBS engine_backup engine_shell_db engine_db engine_res engine_base PkgConfig::MINIZIP ZLIB::ZLIB)
add_dependencies(test_shell_backup data_template)
if(QUILLANE_GUI)
  quillane_test(test_shell_backup_ui
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BackupDialogTest.cpp
    LIBS widgets_backup widgets_ui widgets_art engine_backup engine_shell_db engine_db engine_res engine_base
         PkgConfig::MINIZIP ZLIB::ZLIB Qt6::Widgets)
  add_dependencies(test_shell_backup_ui data_template)
endif()
