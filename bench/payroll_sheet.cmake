#   build/bench/bench_payroll_sheet [--rows N] [--reps R] [--sqlite-only] [--pg-only]
#                                         a payroll period's sheet for N employees (default
#                                         5,000) built through InitGZZTInfo (the default
#                                         period's values carried over, one transaction),
#                                         beside the raw inserts of the rows and updates of
#                                         their carried values in one transaction (sqlite3;
#                                         with VELBO_TEST_PG set also on that server through
#                                         libpq); target 2x raw
add_executable(bench_payroll_sheet ${CMAKE_CURRENT_LIST_DIR}/bench_payroll_sheet.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_payroll_sheet PRIVATE velbo_verticals velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_payroll_sheet PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(bench_payroll_sheet PRIVATE -Wall -Wextra)
