#   build/bench/bench_goods_lines [--lines N] [--reps R]
#                                         N (default 20,000) goods lines, each through the
#                                         transfers of the goods line record: a copy, a store
#                                         into and a load from a record-set row of every column,
#                                         a grid write with the computed cells, a grid read, and
#                                         a fill of a goods grid from an SQLite statement; the
#                                         median of R runs (default 5) in microseconds a line
add_executable(bench_goods_lines ${CMAKE_CURRENT_LIST_DIR}/bench_goods_lines.cpp)
target_link_libraries(bench_goods_lines PRIVATE velbo_goods)
target_compile_options(bench_goods_lines PRIVATE -Wall -Wextra)
