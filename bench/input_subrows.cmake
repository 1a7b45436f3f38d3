#   build/bench/bench_input_subrows [--rows N] [--reps R] [--sqlite-only] [--pg-only]
#                                         a record's N sub-rows (default 2,000 equipment
#                                         issue lines) saved through the input form's
#                                         engine (SaveSubRows in one transaction: the
#                                         table's fields, the stored IDs, new IDs from
#                                         the database, bound inserts), beside the same
#                                         inserts replayed raw in one transaction
#                                         (sqlite3; with VELBO_TEST_PG set also on that
#                                         server through libpq); target 2x raw
add_executable(bench_input_subrows ${CMAKE_CURRENT_LIST_DIR}/bench_input_subrows.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_input_subrows PRIVATE velbo_records velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_input_subrows PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(bench_input_subrows PRIVATE -Wall -Wextra)
