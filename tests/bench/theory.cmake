# The theory beside the measurement: the batch mode's theory output and the windows that show it.
list(APPEND TESTS_BENCH_SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_batchtheory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tst_theoryviews.cpp
)
