#   build/bench/bench_grid [rows]        grid model load, sort and view scroll
add_executable(bench_grid ${CMAKE_CURRENT_LIST_DIR}/bench_grid.cpp)
target_link_libraries(bench_grid PRIVATE velbo_grid)
