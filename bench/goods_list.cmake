#   build/bench/bench_goods_list [--rows N] [--reps R] [--sqlite-only] [--pg-only]
#                                         the goods of the root group (N, default 100,000)
#                                         listed into the goods form's list through its list
#                                         statement and LoadMtlRsToGrid, beside the same
#                                         statement read raw (sqlite3; with VELBO_TEST_PG set
#                                         also on that server beside libpq); target 1.5x raw
add_executable(bench_goods_list ${CMAKE_CURRENT_LIST_DIR}/bench_goods_list.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_goods_list PRIVATE velbo_goods velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_goods_list PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(bench_goods_list PRIVATE -Wall -Wextra)
