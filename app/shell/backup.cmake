# Backup and restore of the database through zip archives, and the zip of saved reports.
quillane_engine_part(engine_backup
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseBackup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RestoreMerge.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZipArchive.cpp
  LIBS engine_shell_db engine_db engine_res engine_base PkgConfig::MINIZIP)
if(QUILLANE_GUI)
  # The backup and restore dialogs.
  quillane_widget_part(widgets_backup
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/CDlgBackup.cpp
      ${CMAKE_CURRENT_LIST_DIR}/CDlgRestore.cpp
      ${CMAKE_CURRENT_LIST_DIR}/ProgressDialogLayout.cpp
    LIBS engine_backup widgets_ui Qt6::Widgets)
endif()
