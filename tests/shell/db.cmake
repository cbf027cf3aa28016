quillane_test(test_shell_db
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CAdoDatabaseTest.cpp
  LIBS quillane_engine PkgConfig::SQLCIPHER)
add_dependencies(test_shell_db data_template)
