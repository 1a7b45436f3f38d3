#   build/bench/bench_grid [rows]        grid model load, sort and view scroll
add_executable(bench_grid ${CMAKE_CURRENT_LIST_DIR}/bench_grid.cpp)
target_link_libraries(bench_grid PRIVATE velbo_grid)

#   build/bench/bench_grid_fill [options] the grid filled from a statement beside the raw read
add_executable(bench_grid_fill ${CMAKE_CURRENT_LIST_DIR}/bench_grid_fill.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_grid_fill PRIVATE velbo_grids velbo_db PostgreSQL::PostgreSQL)
target_compile_options(bench_grid_fill PRIVATE -Wall -Wextra)
