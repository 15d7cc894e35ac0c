# Tests of the series of experiments: its dialog, the run behind the progress dialog, the
# results window with its plots and the CSV table, and the batch mode's series.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_series.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_seriesbatch.cpp
)
