#   build/bench/bench_anly_stock [--rows N] [--reps R] [--sqlite-only] [--pg-only]
#                                         the stock balance (per goods and per warehouse) over N
#                                         stock bill lines (default 1,000,000, ten a bill) run
#                                         whole into the report grid, beside one raw GROUP BY of
#                                         the lines and their headers with the same conditional
#                                         sums read whole (sqlite3; with VELBO_TEST_PG set also
#                                         on that server beside libpq); target 1.5x raw
add_executable(bench_anly_stock ${CMAKE_CURRENT_LIST_DIR}/bench_anly_stock.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_anly_stock PRIVATE velbo_reports velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_anly_stock PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                    VELBO_BUILT_PROGRAM="${VELBO_PROGRAM_DIR}")
target_compile_options(bench_anly_stock PRIVATE -Wall -Wextra)
