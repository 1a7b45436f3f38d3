#   build/bench/bench_input_save [--bills N] [--reps R] [--sqlite-only] [--pg-only]
#                                         N customers (default 2,000) saved one by one through the
#                                         record input form's engine (the controls of 客户资料 filled,
#                                         WriteRecord: new ID, the record, the sub-record rows, the
#                                         roll-ups and asset rules, one transaction each), beside the
#                                         same inserts through Connection::Execute, one transaction
#                                         each; on SQLite and, with VELBO_TEST_PG set, on that server.
#                                         The sub-record rows' engine is a stand-in in this build, so
#                                         the figure is the record save alone; target 2x
add_executable(bench_input_save ${CMAKE_CURRENT_LIST_DIR}/bench_input_save.cpp ${CMAKE_CURRENT_LIST_DIR}/BenchSupport.h)
target_link_libraries(bench_input_save PRIVATE velbo_records velbo_db PostgreSQL::PostgreSQL)
target_compile_definitions(bench_input_save PRIVATE VELBO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                    VELBO_BUILT_PROGRAM="${VELBO_PROGRAM_DIR}")
target_compile_options(bench_input_save PRIVATE -Wall -Wextra)
