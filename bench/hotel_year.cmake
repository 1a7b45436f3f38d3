#   build/bench/bench_hotel_year [--rows N] [--reps R] [--sqlite-only] [--pg-only]
#                                         the hospitality year comparison (twelve months of this
#                                         year beside the year before) over N consumption lines
#                                         (default 1,000,000 over three years, one in five a room
#                                         fee) through the frame into its work table and a report
#                                         grid, beside one raw GROUP BY by year and month with the
#                                         same conditional sums (sqlite3; with VELBO_TEST_PG set
#                                         also on that server beside libpq); target 1.5x raw
add_executable(bench_hotel_year ${CMAKE_CURRENT_LIST_DIR}/bench_hotel_year.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_hotel_year PRIVATE velbo_verticals velbo_reports velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_hotel_year PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(bench_hotel_year PRIVATE -Wall -Wextra)
