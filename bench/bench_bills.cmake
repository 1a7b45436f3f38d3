#   build/bench/bench_bills [options]     2,000 bills of 10 lines (receipts and issues on shared
#                                         goods) saved through SaveNewBill beside the same
#                                         statements replayed raw (sqlite3 / libpq); with
#                                         VELBO_TEST_PG set also 8 client processes at once on
#                                         that server (--clients N)
add_executable(bench_bills ${CMAKE_CURRENT_LIST_DIR}/bench_bills.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_bills PRIVATE velbo_bills PostgreSQL::PostgreSQL ${CMAKE_DL_LIBS})
target_compile_definitions(bench_bills PRIVATE VELBO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VELBO_PROGRAM_DIR="${VELBO_PROGRAM_DIR}")
target_compile_options(bench_bills PRIVATE -Wall -Wextra)
set_target_properties(bench_bills PROPERTIES ENABLE_EXPORTS ON) # its libpq wrappers stand before the library's
