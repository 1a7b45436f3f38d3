#   build/bench/bench_find_order [--rows N] [--reps R] [--sqlite-only] [--pg-only]
#                                         N sales issues (default 100,000) listed in the bill
#                                         finder dlgFindOrder (bill type 41, a date range holding
#                                         them all) through its list load, beside the same
#                                         statement read raw (sqlite3; with VELBO_TEST_PG set
#                                         also on that server beside libpq); target 1.5x raw
add_executable(bench_find_order ${CMAKE_CURRENT_LIST_DIR}/bench_find_order.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_find_order PRIVATE velbo_bills_forms velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_find_order PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                    VELBO_BUILT_PROGRAM="${VELBO_PROGRAM_DIR}")
target_compile_options(bench_find_order PRIVATE -Wall -Wextra)
