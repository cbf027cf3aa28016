# Benchmark of the font tool against qpdf on report-like PDF files, run by
# hand: <build>/bench/corvelle_bench [RUNS]. corvelle_bench_reports FOLDER
# writes the same files for other tools. corvelle_bench_rows [RUNS] times
# files whose cross-reference data lists millions of rows; corvelle_bench_parse
# [RUNS] [LIMIT] times files whose rows lead the reader over one region again
# and again.

add_library(corvelle_bench_reports_lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fonttool/ReportSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fonttool/Measure.cpp)
quillane_target_settings(corvelle_bench_reports_lib)
target_link_libraries(corvelle_bench_reports_lib PUBLIC corvelle_fixtures)

add_executable(corvelle_bench_reports ${CMAKE_CURRENT_LIST_DIR}/fonttool/GenerateReports.cpp)
quillane_target_settings(corvelle_bench_reports)
target_link_libraries(corvelle_bench_reports PRIVATE corvelle_bench_reports_lib)

add_executable(corvelle_bench ${CMAKE_CURRENT_LIST_DIR}/fonttool/Benchmark.cpp)
quillane_target_settings(corvelle_bench)
target_link_libraries(corvelle_bench PRIVATE corvelle_bench_reports_lib)
target_compile_definitions(corvelle_bench PRIVATE CORVELLE_BINARY="$<TARGET_FILE:corvelle>")
add_dependencies(corvelle_bench corvelle)

add_executable(corvelle_bench_rows ${CMAKE_CURRENT_LIST_DIR}/fonttool/RowBudget.cpp)
quillane_target_settings(corvelle_bench_rows)
target_link_libraries(corvelle_bench_rows PRIVATE corvelle_bench_reports_lib)
target_compile_definitions(corvelle_bench_rows PRIVATE CORVELLE_BINARY="$<TARGET_FILE:corvelle>")
add_dependencies(corvelle_bench_rows corvelle)

add_executable(corvelle_bench_parse ${CMAKE_CURRENT_LIST_DIR}/fonttool/ParseBudget.cpp)
quillane_target_settings(corvelle_bench_parse)
target_link_libraries(corvelle_bench_parse PRIVATE corvelle_bench_reports_lib)
target_compile_definitions(corvelle_bench_parse PRIVATE CORVELLE_BINARY="$<TARGET_FILE:corvelle>")
add_dependencies(corvelle_bench_parse corvelle)
