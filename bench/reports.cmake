# Report generation run: time per measurement and per page. Not run by CTest.
add_executable(bench_report_run report_run.cpp)
quillane_target_settings(bench_report_run)
set(_bench_report_libs engine_reports engine_catalogue engine_texts engine_shell_db engine_db engine_res engine_base)
if(TARGET engine_body)
  list(APPEND _bench_report_libs engine_body)
endif()
target_link_libraries(bench_report_run PRIVATE ${_bench_report_libs} Threads::Threads)
target_compile_definitions(bench_report_run PRIVATE QUILLANE_DATA_TEMPLATE_DEFAULT="${PROJECT_BINARY_DIR}/data")

# The whole PDF report of one measurement: time per report. Not run by CTest.
add_executable(bench_pdf_report pdf_report.cpp)
quillane_target_settings(bench_pdf_report)
target_link_libraries(bench_pdf_report PRIVATE quillane_engine Threads::Threads)
target_compile_definitions(bench_pdf_report PRIVATE QUILLANE_DATA_TEMPLATE_DEFAULT="${PROJECT_BINARY_DIR}/data")
