quillane_engine_part(engine_shell_db
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CAdoDatabase.cpp
  LIBS engine_db engine_res engine_base)
