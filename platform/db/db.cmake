# The database layer: connections and recordsets over the encrypted engine,
# the Jet dialect the program writes, and the database key.
if(NOT TARGET PkgConfig::LIBCRYPTO)
  pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET GLOBAL libcrypto)
endif()
quillane_engine_part(engine_db
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Error.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JetSql.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Password.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Recordset.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Statement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Variant.cpp
  LIBS engine_base PkgConfig::SQLCIPHER PkgConfig::LIBCRYPTO)
