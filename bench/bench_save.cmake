#   build/bench/bench_save [options]      sales issues of 10 and 1,000 lines saved through the program
#                                         (TakeOrderCode, SaveNewBill) beside a save written by hand
#                                         (sqlite3 / libpq prepared statements), on sets holding 1,000
#                                         and 100,000 bills (--stored 1000000 for the longer run), on
#                                         SQLite and, with VELBO_TEST_PG set, PostgreSQL; --quick runs in
#                                         about a minute
add_executable(bench_save ${CMAKE_CURRENT_LIST_DIR}/bench_save.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_save PRIVATE velbo_bills PostgreSQL::PostgreSQL ${CMAKE_DL_LIBS})
target_compile_definitions(bench_save PRIVATE VELBO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VELBO_PROGRAM_DIR="${VELBO_PROGRAM_DIR}")
target_compile_options(bench_save PRIVATE -Wall -Wextra)
set_target_properties(bench_save PROPERTIES ENABLE_EXPORTS ON) # its libpq wrappers stand before the library's
