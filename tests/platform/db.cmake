quillane_test(test_db
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DbVariantTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JetSqlTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbConnectionTest.cpp
  LIBS engine_db engine_base PkgConfig::SQLCIPHER)
