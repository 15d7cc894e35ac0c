# The series of experiments: dialog, progress, results window and table.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_series.cpp
)
