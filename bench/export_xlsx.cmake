#   build/bench/bench_export_xlsx [--rows N] [--reps R] [--dir FOLDER]
#                                         a grid of N rows (default 100,000) x 10 columns (codes,
#                                         names, quantities, money with a format, dates, check
#                                         boxes) exported to .xlsx through ExportGridXlsx, beside a
#                                         raw libxlsxwriter loop writing the same cells of the same
#                                         kinds and formats (constant_memory both); target 1.5x raw.
#                                         The export reads the grid, not a database: one kind.
add_executable(bench_export_xlsx ${CMAKE_CURRENT_LIST_DIR}/bench_export_xlsx.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_export_xlsx PRIVATE velbo_io velbo_xlsx velbo_db)
target_compile_definitions(bench_export_xlsx PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_compile_options(bench_export_xlsx PRIVATE -Wall -Wextra)
