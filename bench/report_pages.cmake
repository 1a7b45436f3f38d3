#   build/bench/bench_report_pages [--rows N] [--reps R] [--sqlite-only] [--pg-only]
#                                         a plain report (销售明细表) over N sales bill lines
#                                         (default 1,000,000, ten a bill) in the report window:
#                                         查询 to its first page shown, and 末页 to the last,
#                                         each beside the same paged statement (LIMIT/OFFSET)
#                                         read raw (sqlite3; with VELBO_TEST_PG set also on
#                                         that server beside libpq); target 1.5x raw. The
#                                         first page with the grand total on as well, beside
#                                         the raw page and the raw sums of all lines
add_executable(bench_report_pages ${CMAKE_CURRENT_LIST_DIR}/bench_report_pages.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_report_pages PRIVATE velbo_reports_forms velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_report_pages PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                      VELBO_BUILT_PROGRAM="${VELBO_PROGRAM_DIR}")
target_compile_options(bench_report_pages PRIVATE -Wall -Wextra)
