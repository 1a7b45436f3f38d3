#   build/bench/bench_stock [options]     the whole-set stock rebuild of 1,000,000 stock lines
#                                         beside the raw GROUP BY aggregate, and one pair's
#                                         stock row at 10,000 and 1,000,000 lines; with
#                                         VELBO_TEST_PG set also on that server
add_executable(bench_stock ${CMAKE_CURRENT_LIST_DIR}/bench_stock.cpp)
target_link_libraries(bench_stock PRIVATE velbo_goods)
target_compile_definitions(bench_stock PRIVATE VELBO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_compile_options(bench_stock PRIVATE -Wall -Wextra)
