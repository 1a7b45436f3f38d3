#   build/bench/bench_anly_receivables [--rows N] [--reps R] [--sqlite-only] [--pg-only]
#                                         the receivables analysis (应收款统计, the last 30 days)
#                                         over N customer bill rows (default 1,000,000: sales,
#                                         returns, credit notes, one in ten a receipt) through the
#                                         frame into a report grid, beside one raw GROUP BY with the
#                                         same conditional sums over the same view (sqlite3; with
#                                         VELBO_TEST_PG set also on that server beside libpq);
#                                         target 1.5x raw
add_executable(bench_anly_receivables ${CMAKE_CURRENT_LIST_DIR}/bench_anly_receivables.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_anly_receivables PRIVATE velbo_reports velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_anly_receivables PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(bench_anly_receivables PRIVATE -Wall -Wextra)
