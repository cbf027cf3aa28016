quillane_test(test_shell_db
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CAdoDatabaseTest.cpp
  LIBS engine_shell_db engine_db engine_res engine_base PkgConfig::SQLCIPHER)
add_dependencies(test_shell_db data_template)
