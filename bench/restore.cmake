# Restore of a backup (merge and replace) into a register of 2,000 measurements. Not run by CTest.
add_executable(bench_restore_merge restore_merge.cpp)
quillane_target_settings(bench_restore_merge)
target_link_libraries(bench_restore_merge PRIVATE engine_backup engine_shell_db engine_db engine_res engine_base
                                                  Threads::Threads)
target_compile_definitions(bench_restore_merge PRIVATE QUILLANE_DATA_TEMPLATE_DEFAULT="${PROJECT_BINARY_DIR}/data")
add_dependencies(bench_restore_merge data_template)
