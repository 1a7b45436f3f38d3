#   build/bench/bench_equip_day_counts [--rows N] [--reps R] [--sqlite-only] [--pg-only]
#                                         the whole-month equipment day counts (CalcEquipTJAll) of
#                                         N pieces of equipment (default 10,000, with repairs,
#                                         movements, use sheets and running records) beside the same
#                                         figures from raw set-based statements in one transaction,
#                                         through the same connection; the figures of both compared
#                                         first; with VELBO_TEST_PG set also on that server; target 2x raw
add_executable(bench_equip_day_counts ${CMAKE_CURRENT_LIST_DIR}/bench_equip_day_counts.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_equip_day_counts PRIVATE velbo_verticals velbo_reports velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_equip_day_counts PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(bench_equip_day_counts PRIVATE -Wall -Wextra)
