#   build/bench/bench_equip_register [--rows N] [--reps R] [--sqlite-only] [--pg-only]
#                                         the stock-goods register (库存物资登记分析) over N
#                                         approved movement rows (default 1,000,000 over one
#                                         year, 10,000 assets of 2,000 articles) through the
#                                         frame into the operator's work table with its running
#                                         balances and read back, beside one raw query of the
#                                         same rows with a running sum (sqlite3; with
#                                         VELBO_TEST_PG set also on that server beside libpq);
#                                         target 1.5x raw
add_executable(bench_equip_register ${CMAKE_CURRENT_LIST_DIR}/bench_equip_register.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_equip_register PRIVATE velbo_verticals velbo_reports velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_equip_register PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(bench_equip_register PRIVATE -Wall -Wextra)
