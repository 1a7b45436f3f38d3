#   build/bench/bench_browse_list [--rows N] [--reps R] [--sqlite-only] [--pg-only]
#                                         N customers (default 100,000) listed in the browse
#                                         form dlgCustomer (customers of the product row 2,
#                                         joined with their groups) through LoadList, beside
#                                         the same statement read raw (sqlite3; with
#                                         VELBO_TEST_PG set also on that server beside
#                                         libpq); target 1.5x raw; then N equipment rows as
#                                         a tree list (a quarter at the top, the rest
#                                         below them to depth 2) beside its two
#                                         statements (the top rows, the rows below)
#                                         read raw; target 1.5x raw
add_executable(bench_browse_list ${CMAKE_CURRENT_LIST_DIR}/bench_browse_list.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_browse_list PRIVATE velbo_browse_forms velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_browse_list PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                     VELBO_BUILT_PROGRAM="${VELBO_PROGRAM_DIR}")
target_compile_options(bench_browse_list PRIVATE -Wall -Wextra)
