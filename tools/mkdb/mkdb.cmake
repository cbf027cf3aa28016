# The build-time tool that makes the shipped database file.
add_executable(mkdb ${CMAKE_CURRENT_LIST_DIR}/mkdb.cpp)
quillane_target_settings(mkdb)
target_link_libraries(mkdb PRIVATE PkgConfig::SQLCIPHER)
