#   build/bench/bench_import_xlsx [options] 100,000 customers from a .xlsx (written first with
#                                         libxlsxwriter) through the workbook reader and the import of
#                                         master records, beside a raw prepared insert of the same rows in
#                                         one transaction (sqlite3; with VELBO_TEST_PG set also libpq);
#                                         the import from rows in memory too. --quick, --reps N, --rows N,
#                                         --dir, --sqlite-only, --pg-only
add_executable(bench_import_xlsx ${CMAKE_CURRENT_LIST_DIR}/bench_import_xlsx.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_import_xlsx PRIVATE velbo_io velbo_xlsx PostgreSQL::PostgreSQL)
target_compile_definitions(bench_import_xlsx PRIVATE VELBO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VELBO_PROGRAM_DIR="${VELBO_PROGRAM_DIR}")
target_compile_options(bench_import_xlsx PRIVATE -Wall -Wextra)
