# Data folders with examinees, shared by the benchmarks that need reports.
add_library(bench_data STATIC ${CMAKE_CURRENT_LIST_DIR}/BenchData.cpp)
quillane_target_settings(bench_data)
target_link_libraries(bench_data PUBLIC engine_shell_db engine_db engine_res engine_base)
target_compile_definitions(bench_data PRIVATE QUILLANE_DATA_TEMPLATE_DEFAULT="${PROJECT_BINARY_DIR}/data")

# Report generation run: time per measurement and per page. Not run by CTest.
add_executable(bench_report_run report_run.cpp)
quillane_target_settings(bench_report_run)
set(_bench_report_libs bench_data engine_reports engine_catalogue engine_texts engine_shell_db engine_db engine_res engine_base)
if(TARGET engine_body)
  list(APPEND _bench_report_libs engine_body)
endif()
target_link_libraries(bench_report_run PRIVATE ${_bench_report_libs} Threads::Threads)

# The whole PDF report of one measurement: time per report. Not run by CTest.
add_executable(bench_pdf_report pdf_report.cpp)
quillane_target_settings(bench_pdf_report)
target_link_libraries(bench_pdf_report PRIVATE bench_data quillane_engine Threads::Threads)
