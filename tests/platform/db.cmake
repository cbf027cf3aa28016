quillane_test(test_db
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DbVariantTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JetSqlTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbConnectionTest.cpp
  LIBS quillane_engine PkgConfig::SQLCIPHER)
