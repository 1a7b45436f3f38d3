#   build/bench/bench_barcode [--scans N] [--dir FOLDER]
#                                         N (default 2,000) different goods bar codes scanned
#                                         into one sales issue through InsertMtlByCode on
#                                         SQLite, then each scanned again (a repeat adds to its
#                                         line): the time of a scan at the first lines beside
#                                         one at the last, target at most twice
add_executable(bench_barcode ${CMAKE_CURRENT_LIST_DIR}/bench_barcode.cpp)
target_link_libraries(bench_barcode PRIVATE velbo_bills)
target_compile_definitions(bench_barcode PRIVATE VELBO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_compile_options(bench_barcode PRIVATE -Wall -Wextra)
