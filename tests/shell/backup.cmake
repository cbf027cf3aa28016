quillane_test(test_shell_backup
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ZipArchiveTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RestoreMergeTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/base/SyncProbe.cpp
  LIBS quillane_engine)
add_dependencies(test_shell_backup data_template)
if(QUILLANE_GUI)
  quillane_test(test_shell_backup_ui
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BackupDialogTest.cpp
    LIBS quillane_widgets)
  add_dependencies(test_shell_backup_ui data_template)
endif()
