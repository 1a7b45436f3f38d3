#   build/bench/bench_anly_ledger [--rows N] [--reps R] [--sqlite-only] [--pg-only]
#                                         the stock ledger (商品库存明细账) over N stock bill
#                                         lines (default 1,000,000, ten a bill, over one year)
#                                         in the report window: 查询 to its first page shown,
#                                         beside one raw statement of the same page (the
#                                         groups' opening and closing rows by conditional sums
#                                         and the period's lines, in the ledger's order, LIMIT)
#                                         read raw (sqlite3; with VELBO_TEST_PG set also on that
#                                         server beside libpq); target 1.5x raw
add_executable(bench_anly_ledger ${CMAKE_CURRENT_LIST_DIR}/bench_anly_ledger.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_anly_ledger PRIVATE velbo_reports_forms velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_anly_ledger PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                     VELBO_BUILT_PROGRAM="${VELBO_PROGRAM_DIR}")
target_compile_options(bench_anly_ledger PRIVATE -Wall -Wextra)
