# The shipped database file, build/data/Data.dll, made from the schema and
# seed SQL here and keyed with the default database password.
include(${PROJECT_SOURCE_DIR}/tools/mkdb/mkdb.cmake)
set(_db_sql ${CMAKE_CURRENT_LIST_DIR}/schema.sql ${CMAKE_CURRENT_LIST_DIR}/seed.sql)
add_custom_command(OUTPUT ${QUILLANE_DATA_DIR}/Data.dll
  COMMAND mkdb ${QUILLANE_DATA_DIR}/Data.dll ${_db_sql}
  DEPENDS mkdb ${_db_sql}
  COMMENT "Building the database file Data.dll"
  VERBATIM)
add_custom_target(data_db DEPENDS ${QUILLANE_DATA_DIR}/Data.dll)
add_dependencies(data_template data_db)
