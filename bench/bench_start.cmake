#   build/bench/bench_start [--quick] [--reps N]
#                                         the program's start to its first window beside a plain Qt
#                                         Widgets program (bench_start_plain) in the same run
add_executable(bench_start_plain ${CMAKE_CURRENT_LIST_DIR}/bench_start_plain.cpp)
target_link_libraries(bench_start_plain PRIVATE Qt6::Widgets)
add_executable(bench_start ${CMAKE_CURRENT_LIST_DIR}/bench_start.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_start PRIVATE velbo_db)
add_dependencies(bench_start bench_start_plain velbo)
target_compile_definitions(bench_start PRIVATE VELBO_EXE="$<TARGET_FILE:velbo>" VELBO_PLAIN_EXE="$<TARGET_FILE:bench_start_plain>")
target_compile_options(bench_start PRIVATE -Wall -Wextra)
