# Printing the all-reports page of one examinee to a file: pages, time, bytes.
# Not run by CTest.
if(QUILLANE_GUI)
  add_executable(bench_print_all_reports ${CMAKE_CURRENT_LIST_DIR}/print_all_reports.cpp)
  quillane_target_settings(bench_print_all_reports)
  target_link_libraries(bench_print_all_reports PRIVATE bench_data quillane_widgets Threads::Threads)
  add_dependencies(bench_print_all_reports data_template)
endif()
