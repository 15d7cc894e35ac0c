# Getting results out of the window: exports, readings, the lab report.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_resultsexport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_labreport.cpp
)
